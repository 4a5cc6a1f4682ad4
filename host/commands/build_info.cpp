/*
 * Gathers what the build record shows and joins it with a BuildStamp into one JSON object. The
 * system's version and the machine's model are read from disk on each call and come back empty
 * when unreadable, while the launch time is fixed by the first call.
 */
#include "host/commands/build_info.h"

#include <chrono>
#include <mutex>

#include "native/files/read_file.h"
#include "native/files/utf8_repair.h"

namespace qf::host {

std::uint64_t launchTime() {
  static std::once_flag once;
  static std::uint64_t launch = 0;
  // Threads racing on the first call wait here and all see the one value.
  std::call_once(once, [] {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    launch = ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
  });
  return launch;
}

std::string osReleaseVersion(std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a last newline `end` is npos, and npos + 1 would wrap to 0 and scan the same line
    // forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    constexpr std::string_view key = "VERSION_ID=";
    // Only a match at the start of the trimmed line counts, so "# VERSION_ID=9" and
    // "MY_VERSION_ID=3" are passed over. The first match wins.
    if (line.substr(0, key.size()) != key) continue;
    std::string_view value = line.substr(key.size());
    // The file is shell-like: a value may be quoted, with backslash escapes
    // inside double quotes.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      const char quote = value.front();
      value = value.substr(1, value.size() - 2);
      std::string out;
      for (size_t i = 0; i < value.size(); ++i) {
        // Drops the backslash and keeps what follows: 1\"2 becomes 1"2. A backslash at the very
        // end stays, as do those inside single quotes.
        if (quote == '"' && value[i] == '\\' && i + 1 < value.size()) ++i;
        out.push_back(value[i]);
      }
      return out;
    }
    return std::string(value);
  }
  return {};
}

std::string readSystemValue(const std::string& path, std::size_t limit) {
  std::string bytes;
  if (files::readFileText(path, bytes, limit) != 0) return {};
  while (!bytes.empty() && (bytes.back() == '\0' || bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
  // Repaired after the cut at `limit`, which may have split a character.
  return files::repairUtf8(bytes);
}

std::string systemVersion() {
  // The standard places, in the order the os-release convention gives.
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::string text;
    if (files::readFileText(path, text) != 0) continue;
    // The first readable file decides, even if it names no version.
    return osReleaseVersion(files::repairUtf8(text));
  }
  return {};
}

std::string machineModel() { return readSystemValue("/sys/class/dmi/id/product_name"); }

nlohmann::json buildRecord(std::uint64_t launch, const BuildStamp& stamp, const std::string& osv,
                           const std::string& model) {
  return {{"launch", launch},       {"version", stamp.version}, {"build", stamp.build}, {"commit", stamp.commit},
          {"dirty", stamp.dirty},   {"date", stamp.date},       {"debug", stamp.debug}, {"os", "linux"},
          {"osv", osv},             {"model", model}};
}

}  // namespace qf::host
