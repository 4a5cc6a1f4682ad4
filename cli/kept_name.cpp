/*
 * Builds a file name from a photo's id in three steps: replace unsuitable characters, add the
 * extension of the type, then count up until the name is free in the folder.
 */
#include "cli/kept_name.h"

#include <system_error>

namespace qf::cli {

namespace fs = std::filesystem;

namespace {

std::string extensionFor(const std::string& type) {
  if (type == "image/jpeg") return ".jpg";
  if (type == "image/png") return ".png";
  if (type == "image/webp") return ".webp";
  return "";
}

}  // namespace

fs::path keptName(const fs::path& dir, const std::string& id, const std::string& type) {
  std::string stem;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
              c == '-';
    stem += ok ? c : '_';
  }
  // A leading dot would hide the file, and an empty id would leave no stem.
  if (stem.empty() || stem[0] == '.') stem = "_" + stem;
  const std::string ext = extensionFor(type);
  fs::path name = stem + ext;
  std::error_code ec;
  // A taken "a.jpg" gives "a-2.jpg", then "a-3.jpg".
  for (int n = 2; fs::exists(dir / name, ec); ++n) name = stem + "-" + std::to_string(n) + ext;
  return name;
}

}  // namespace qf::cli
