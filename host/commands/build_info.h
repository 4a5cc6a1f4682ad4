#pragma once
// What a test build shows about itself: the launch, how the program was
// built, and the system and machine it runs on.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qf::host {

// Fixed when the program is built (written by the build into a generated file).
struct BuildStamp {
  std::string version;  // "0.1.0"
  std::string build;    // count of commits of the source history
  std::string commit;   // short id of the source revision
  bool dirty = false;   // uncommitted changes at build time
  std::string date;     // "YYYY-MM-DD"
  bool debug = false;
};
const BuildStamp& buildStamp();

// Milliseconds since 1970 at the first call in this process, the same on
// every later call (0 if the clock is before 1970).
std::uint64_t launchTime();

// VERSION_ID of an os-release file's text, unquoted; empty when absent.
std::string osReleaseVersion(std::string_view text);

// Up to `limit` bytes of a small system file as text: invalid UTF-8
// replaced, trailing NULs and line ends dropped; empty when unreadable.
std::string readSystemValue(const std::string& path, std::size_t limit = 128);

// This system's version and the machine's product name, read now.
std::string systemVersion();
std::string machineModel();

nlohmann::json buildRecord(std::uint64_t launch, const BuildStamp& stamp, const std::string& osv,
                           const std::string& model);

}  // namespace qf::host
