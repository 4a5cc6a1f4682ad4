#pragma once
// Pictures as the manifest carries them: data URLs of base64 text.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qf::cli {

std::string base64(std::span<const std::uint8_t> bytes);
// "data:" type ";base64," and the bytes.
std::string dataUrl(std::string_view type, std::span<const std::uint8_t> bytes);

}  // namespace qf::cli
