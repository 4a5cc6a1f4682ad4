/*
 * Compares this build with a signed release description fetched over https and, on request, puts
 * the newer program in place of the old one. Checking and installing both go through fetchRelease,
 * so the endpoint is checked before the request and the description is read against the public key
 * before its fields are used. An install then checks the download address and the write
 * permissions, fetches the program, verifies the bytes and only after that renames them into
 * place. Both bridge commands read one shared, constant configuration.
 */
#include "host/commands/updater.h"

#include <libsoup/soup.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <system_error>

#include "engine/i18n/tx.h"
#include "host/commands/build_info.h"
#include "host/commands/file_error.h"
#include "host/commands/safe_write.h"

#ifndef QF_UPDATE_ENDPOINT
#define QF_UPDATE_ENDPOINT ""
#endif
#ifndef QF_UPDATE_PUBKEY
#define QF_UPDATE_PUBKEY ""
#endif

namespace qf::host {
namespace {

// A release description is a few hundred bytes; the program a few dozen MB.
constexpr std::size_t descriptionLimit = 1 << 20;
constexpr std::size_t programLimit = std::size_t(512) << 20;

std::string packagesText() { return tx("This copy of Quirefold is updated through the system's package manager."); }

// The address is checked before the fetch, so a plain http endpoint is refused without a request
// being made.
Release fetchRelease(const UpdateConfig& config) {
  checkUpdateUrl(config.endpoint, true);
  if (!config.fetch) throw UpdateError(tx("Updates cannot be fetched in this build."));
  return readSignedRelease(config.fetch(config.endpoint, descriptionLimit), config.publicKey, config.platform);
}

// A release with an empty url has nothing to download and counts as not newer. With 0.1.0 running,
// 0.2.0 passes, while 0.1.0 compares as equal and does not.
bool newer(const Release& release, const UpdateConfig& config) {
  // Only ever forward: an old description, even a genuinely signed one,
  // must not take the program back to a version with known faults.
  return !release.url.empty() && compareVersions(release.version, config.currentVersion) > 0;
}

// Deleter for unique_ptr, so that the GObjects in httpsGet are released also when fail throws.
struct Unref {
  void operator()(gpointer p) const {
    if (p) g_object_unref(p);
  }
};

}  // namespace

UpdateConfig buildUpdateConfig() {
  UpdateConfig config;
  config.endpoint = QF_UPDATE_ENDPOINT;
  config.publicKey = QF_UPDATE_PUBKEY;
  config.currentVersion = buildStamp().version;
  config.platform = platformName();
  config.fetch = httpsGet;
  return config;
}

void checkUpdateUrl(const std::string& url, bool latestJson) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  bool ok = uri && g_ascii_strcasecmp(g_uri_get_scheme(uri), "https") == 0 && g_uri_get_host(uri) &&
            *g_uri_get_host(uri);
  // Only the path is compared: a query such as ?x=1 after it passes, while /a/latest.json does
  // not.
  if (ok && latestJson) ok = g_strcmp0(g_uri_get_path(uri), "/latest.json") == 0;
  if (uri) g_uri_unref(uri);
  if (!ok)
    throw UpdateError(latestJson ? tx("The update address must be an https address ending in /latest.json.")
                                 : tx("The update must be downloaded over https."));
}

nlohmann::json checkForUpdate(const UpdateConfig& config) {
  if (config.endpoint.empty()) return {{"state", "packages"}};
  const Release release = fetchRelease(config);
  if (!newer(release, config)) return {{"state", "none"}};
  return {{"state", "available"},
          {"version", release.version},
          {"currentVersion", config.currentVersion},
          {"body", release.body}};
}

nlohmann::json installUpdate(const UpdateConfig& config) {
  if (config.endpoint.empty()) throw UpdateError(packagesText());
  static std::mutex installing;
  // A second install is turned away at once instead of waiting for the first; the lock is held
  // until this function returns or throws.
  std::unique_lock<std::mutex> one(installing, std::try_to_lock);
  if (!one.owns_lock()) throw UpdateError(tx("An update is already being installed."));
  // Checked again rather than remembered: the description is small, and
  // what gets installed is then always what was verified just now.
  const Release release = fetchRelease(config);
  if (!newer(release, config)) throw UpdateError(tx("There is no newer version to install."));
  // config.fetch can be any function, so the https rule for the program's address is enforced here
  // and not left to httpsGet.
  checkUpdateUrl(release.url, false);

  std::filesystem::path program = config.program;
  if (program.empty()) {
    std::error_code error;
    program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) throw UpdateError(tx("Could not find the running program to update it."));
  }
  // Before the download: a program that cannot be replaced need not wait for it.
  if (access(program.c_str(), W_OK) != 0 || access(program.parent_path().c_str(), W_OK) != 0)
    throw UpdateError(tx("Quirefold cannot replace itself here ({0}); update it through the system instead.",
                         {program.string()}));

  const std::string bytes = config.fetch(release.url, programLimit);
  verifyDownload(bytes, release, config.publicKey);
  replaceProgram(program, bytes);
  return {{"state", "installed"}, {"version", release.version}};
}

void replaceProgram(const std::filesystem::path& program, const std::string& bytes) {
  struct stat st {};
  if (stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    throw UpdateError(tx("Could not find the running program to update it."));
  if (access(program.c_str(), W_OK) != 0 || access(program.parent_path().c_str(), W_OK) != 0)
    throw UpdateError(tx("Quirefold cannot replace itself here ({0}); update it through the system instead.",
                         {program.string()}));
  ReplaceOptions options;
  // Keeps the permission bits and drops the file type: 0100751 becomes 0751.
  options.mode = st.st_mode & 07777;
  try {
    // A running program's file can be renamed over, never written into.
    replaceFile(
        program.string(), [&bytes](int fd) { return files::writeAll(fd, bytes.data(), bytes.size()); }, options);
  } catch (const FileError& e) {
    // A failed write or rename reaches the caller as the same error type as the other refusals
    // here.
    throw UpdateError(tx("Could not install the update: {0}", {e.what()}));
  }
}

std::string httpsGet(const std::string& url, std::size_t limit) {
  checkUpdateUrl(url, false);
  const std::string agent = "Quirefold/" + buildStamp().version;
  std::unique_ptr<SoupSession, Unref> session(
      soup_session_new_with_options("timeout", 60, "user-agent", agent.c_str(), nullptr));
  std::unique_ptr<SoupMessage, Unref> message(soup_message_new("GET", url.c_str()));
  if (!message) throw UpdateError(tx("The update address is not valid."));

  GError* error = nullptr;
  std::unique_ptr<GInputStream, Unref> in(soup_session_send(session.get(), message.get(), nullptr, &error));
  // The reason is already a string of its own when this runs, so freeing the GError does not take
  // the text away. It throws on every call, and the code after each use relies on that, such as
  // the reads from `in`.
  auto fail = [&](const std::string& reason) {
    if (error) g_error_free(error);
    throw UpdateError(tx("Could not reach the update server: {0}", {reason}));
  };
  if (!in) fail(error ? error->message : "no answer");
  // Redirects are followed, but never away from https.
  if (g_ascii_strcasecmp(g_uri_get_scheme(soup_message_get_uri(message.get())), "https") != 0)
    fail("redirected away from https");
  const guint status = soup_message_get_status(message.get());
  if (status != 200) fail(std::to_string(status) + " " + (soup_message_get_reason_phrase(message.get())
                                                              ? soup_message_get_reason_phrase(message.get())
                                                              : ""));
  std::string body;
  char buffer[64 * 1024];
  for (;;) {
    const gssize n = g_input_stream_read(in.get(), buffer, sizeof buffer, nullptr, &error);
    if (n < 0) fail(error ? error->message : "read failed");
    if (n == 0) break;
    body.append(buffer, static_cast<std::size_t>(n));
    // Tested after each read, whatever length the server announced, so the body passes the limit
    // by at most one 64 KiB buffer before the download stops. Exactly `limit` bytes are still
    // accepted.
    if (body.size() > limit) fail("the answer is too large");
  }
  g_input_stream_close(in.get(), nullptr, nullptr);
  return body;
}

void addUpdateCommands(Bridge& bridge, UpdateConfig config) {
  // Both handlers hold this copy, so it outlives the call; being const, it can be read by several
  // pool threads at once.
  auto shared = std::make_shared<const UpdateConfig>(std::move(config));
  bridge.add({"qz_update_check", Runs::Pool, {}, false,
              [shared](const Request&) { return Response::value(checkForUpdate(*shared)); }});
  bridge.add({"qz_update_install", Runs::Pool, {}, false,
              [shared](const Request&) { return Response::value(installUpdate(*shared)); }});
}

}  // namespace qf::host
