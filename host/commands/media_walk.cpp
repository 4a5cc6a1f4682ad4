/*
 * Expands picked files and folders into one flat list of media records. Each path is tidied and
 * made absolute, then handed to the folder walker, whose callback keeps the accepted files and
 * ends the walk when the list is full. The limit covers the whole pick, not each item.
 */
#include "host/commands/media_walk.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include <glib.h>

#include "host/commands/file_state.h"
#include "native/files/folder_walk.h"
#include "native/files/utf8_repair.h"

namespace qf::host {
namespace {

// Lower case throughout, because a name's extension is lowered before it is compared.
constexpr std::array<std::string_view, 15> acceptedExtensions = {
    "jpg", "jpeg", "png", "gif", "webp", "heic", "heif", "tif", "tiff", "bmp", "svg", "avif", "pdf", "zine", "json"};

}  // namespace

// Only the last part of a path counts, so "dir.jpg/a" is judged as "a" and refused. The last dot
// decides: "a.jpg.bak" has the extension "bak".
bool isAcceptedMedia(std::string_view name) {
  const size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) c = g_ascii_tolower(c);
  return std::find(acceptedExtensions.begin(), acceptedExtensions.end(), ext) != acceptedExtensions.end();
}

std::vector<Media> walkMedia(const std::vector<std::string>& picked) {
  std::vector<Media> found;
  for (const std::string& item : picked) {
    std::string path = item;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // An empty path has no first character for the test below to read.
    if (path.empty()) continue;
    std::error_code error;
    // With the error_code form a failure is not thrown, so one bad item cannot end the whole pick.
    if (path[0] != '/') path = std::filesystem::absolute(path, error).string();
    // Names as the file system gives them, which need not be UTF-8; the page
    // gets text, so anything else is shown with replacement characters.
    files::walkFiles(path, files::itemName(path), [&found](const files::FoundFile& file) {
      // Judged on the name as it is on disk; the repaired text is made only for files that are
      // kept.
      if (isAcceptedMedia(file.rel))
        found.push_back({files::repairUtf8(file.path), files::repairUtf8(file.rel),
                         static_cast<std::uint64_t>(file.st.st_size), mtimeMs(file.st)});
      // False ends the walk of this item as soon as the last free place is taken.
      return found.size() < maxMediaPerPick;
    });
    // The callback could stop only its own walk; this keeps the remaining items from being
    // started.
    if (found.size() >= maxMediaPerPick) break;
  }
  return found;
}

nlohmann::json mediaJson(const Media& media) {
  return {{"path", media.path}, {"rel", media.rel}, {"size", media.size}, {"mtime", media.mtime}};
}

}  // namespace qf::host
