#pragma once
// Updates for builds that are not installed from the system's packages: the
// endpoint and its public key are settings of the build, empty by default.
// With no endpoint nothing ever goes to the network: packaged builds are
// updated by the package manager along with the rest of the system.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/bridge/bridge.h"
#include "host/commands/release.h"

namespace qf::host {

struct UpdateConfig {
  std::string endpoint;   // https://…/latest.json; empty: updates come with the packages
  std::string publicKey;  // Base64 of the 32-byte Ed25519 key
  std::string currentVersion;
  std::string platform;           // key in the description's platforms
  std::filesystem::path program;  // the file an update replaces; empty: the running program
  // GET of an https address, at most `limit` bytes; throws UpdateError.
  std::function<std::string(const std::string& url, std::size_t limit)> fetch;
};

// This build's settings, fetching with libsoup.
UpdateConfig buildUpdateConfig();

// Throws UpdateError unless `url` is an https address (and, with
// `latestJson`, one whose path is /latest.json).
void checkUpdateUrl(const std::string& url, bool latestJson);

// {"state":"packages"} without an endpoint; else the verified description
// read: {"state":"none"} or {"state":"available", version, currentVersion, body}.
nlohmann::json checkForUpdate(const UpdateConfig& config);

// Fetches and verifies the description again, downloads the new program,
// verifies it and only then puts it in place of the old one. Answers
// {"state":"installed","version":…}; throws UpdateError.
nlohmann::json installUpdate(const UpdateConfig& config);

// Puts `bytes` in place of the executable `program` in one rename, keeping
// its permissions. Throws UpdateError, with the advice to update through the
// system, when the file or its folder may not be written.
void replaceProgram(const std::filesystem::path& program, const std::string& bytes);

// A blocking https GET with libsoup (worker threads only).
std::string httpsGet(const std::string& url, std::size_t limit);

// qz_update_check and qz_update_install, both on the worker pool.
void addUpdateCommands(Bridge& bridge, UpdateConfig config);

}  // namespace qf::host
