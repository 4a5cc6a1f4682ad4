#pragma once
// Reading JSON text that comes from outside the engine: a manifest, and the
// requests the page and the command line send. Nesting is limited while
// parsing, so a hostile file cannot exhaust the stack of the reader or of
// whatever walks the value later (copies, comparisons, writing), natively or
// in WebAssembly.
#include <string_view>

#include <nlohmann/json.hpp>

namespace qf::model {

// A document needs fewer than 20 levels; unknown keys, kept as they are,
// may nest this deep.
inline constexpr int kMaxJsonDepth = 256;

// Parses `text`; throws qf::Error with the reader's reason: "the file is
// not valid JSON (at byte N)", "the file is too deeply nested", or "the file
// holds a number too large to read".
nlohmann::json readJson(std::string_view text);

}  // namespace qf::model
