#include "host/commands/media_walk.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include <glib.h>

namespace qf::host {
namespace {

constexpr std::array<std::string_view, 15> acceptedExtensions = {
    "jpg", "jpeg", "png", "gif", "webp", "heic", "heif", "tif", "tiff", "bmp", "svg", "avif", "pdf", "zine", "json"};

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Names as the file system gives them, which need not be UTF-8; the page
// gets text, so anything else is shown with replacement characters.
std::string displayText(const std::string& bytes) {
  if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) return bytes;
  gchar* fixed = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
  std::string text = fixed;
  g_free(fixed);
  return text;
}

std::int64_t mtimeMs(const struct stat& st) {
  const std::int64_t ms = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
  return ms > 0 ? ms : 0;
}

class Walker {
 public:
  std::vector<Media> found;

  void walk(const std::string& path, const std::string& rel, int depth) {
    if (depth > maxWalkDepth || found.size() >= maxMediaPerPick) return;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return;  // stat follows symbolic links
    if (S_ISDIR(st.st_mode)) {
      walkFolder(path, rel, depth);
    } else if (isAcceptedMedia(rel)) {
      found.push_back({displayText(path), displayText(rel), static_cast<std::uint64_t>(st.st_size), mtimeMs(st)});
    }
  }

 private:
  void walkFolder(const std::string& path, const std::string& rel, int depth) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(path, error), end;
    if (error) return;
    for (; it != end; it.increment(error)) {
      if (error) break;
      names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());  // byte order of the names
    for (const std::string& name : names) {
      // Photos libraries and applications are packages, not folders of pictures.
      if (name.empty() || name[0] == '.' || endsWith(name, ".photoslibrary") || endsWith(name, ".app")) continue;
      walk(path + "/" + name, rel + "/" + name, depth + 1);
      if (found.size() >= maxMediaPerPick) return;
    }
  }
};

}  // namespace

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
  Walker walker;
  for (const std::string& item : picked) {
    std::string path = item;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty()) continue;
    std::error_code error;
    if (path[0] != '/') path = std::filesystem::absolute(path, error).string();
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) name = path;  // the root folder
    walker.walk(path, name, 0);
    if (walker.found.size() >= maxMediaPerPick) break;
  }
  return std::move(walker.found);
}

nlohmann::json mediaJson(const Media& media) {
  return {{"path", media.path}, {"rel", media.rel}, {"size", media.size}, {"mtime", media.mtime}};
}

}  // namespace qf::host
