#pragma once
// The share folder holds the file of the latest share only: every share
// empties it first. It lives in the user's own runtime folder (else the
// user's cache folder), never in the shared /tmp, where another account
// could have made the folder or a link in its place beforehand.
#include <filesystem>
#include <string>
#include <string_view>

namespace qf::host {

// $XDG_RUNTIME_DIR/quirefold-share, else ~/.cache/quirefold-share.
std::filesystem::path shareFolder();

// The file name for `name`: each of / \ : * ? " < > | becomes _, white space
// at either end goes, and an empty name (or one of dots only) is zine.pdf.
std::string shareFileName(std::string_view name);

// Empties `folder` (making it, and its parents, when missing) and writes the
// bytes into it under shareFileName(name), whole or not at all. Answers the
// file's path; throws std::runtime_error with the system's reason.
std::filesystem::path writeShared(const std::filesystem::path& folder, std::string_view name, std::string_view bytes);

}  // namespace qf::host
