#pragma once
// Turning picked paths into the list of media files the page will read:
// folders are expanded depth first, in name order, and only files the page
// knows how to take are listed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::host {

struct Media {
  std::string path;  // absolute
  std::string rel;   // the picked item's name, then "/" and the path below it
  std::uint64_t size = 0;
  std::int64_t mtime = 0;  // ms since 1970, 0 when unknown
};

// A big tree stays bounded by this, a looping one also by the walk's depth
// (native/files/folder_walk.h: links are followed).
inline constexpr std::size_t maxMediaPerPick = 20000;

// Whether a file name ends in one of the extensions the page takes, letter
// case aside.
bool isAcceptedMedia(std::string_view name);

// Every picked item in order, each walked with its own name as the start of
// `rel`; unreadable items and entries are skipped silently.
std::vector<Media> walkMedia(const std::vector<std::string>& picked);

nlohmann::json mediaJson(const Media& media);

}  // namespace qf::host
