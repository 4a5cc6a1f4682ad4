#pragma once
// `quirefold pack` and `quirefold unpack`: a zine folder into a .zine project
// file and back. Writing a .zine is shared with `add`, which rewrites one.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/output/zine_previews.h"
#include "native/zine_folder.h"

namespace qf::cli {

// quirefold pack ZINE -o OUT.zine. Exit status: 0 written, 1 the zine could
// not be read or the file written, 2 bad arguments.
int runPack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// quirefold unpack FILE.zine -o DIR. Exit status as for pack; DIR must be
// missing or an empty folder.
int runUnpack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Draws, natively, what the plan asks for: the sides marked to draw at the
// preview resolution in quick preview mode (never fitted to a printer), the
// thumbnail from the first side's drawing and the cover.
output::DrawnPreviews drawZinePreviews(const model::Zine& zine, const draw::ImageTable& images,
                                       const native::ImageSource& source, const output::PreviewPlan& plan,
                                       const nlohmann::json& settings);

// Writes the zine as a .zine file at `target`, replacing it in one step:
// previews drawn natively at 144 dpi, the photos' kept bytes as they are.
// Answers the file's size; throws qf::Error with the reason.
std::uintmax_t writeZineFile(const native::ZineFolder& zine, const std::filesystem::path& target, long long now);

// Makes the zine folder of a .zine file in `dir` (created when missing, and
// refused unless empty): zine.json, card.json and the photos in p/ exactly as
// the file holds them. Throws qf::Error with the reason.
void unpackZineFile(const std::filesystem::path& file, const std::filesystem::path& dir, long long now);

}  // namespace qf::cli
