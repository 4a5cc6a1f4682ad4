#pragma once
// zlib-format data (a deflate stream in its two-byte header and Adler-32
// trailer), as a PDF's FlateDecode streams hold it. The engine inflates
// itself so that the WebAssembly build needs no library it cannot build
// offline; files re-saved by other PDF programs are the only deflated data
// it meets, so clarity wins over speed here.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qf::output {

// The inflated bytes; throws qf::Error when the data is damaged or would
// inflate to more than `limit` bytes.
std::vector<std::uint8_t> inflateZlib(std::span<const std::uint8_t> data, std::size_t limit);

}  // namespace qf::output
