#pragma once
// The quirefold:// scheme of the web view: GET serves the page's files from
// the built-in asset table, POST /qz/<name> runs a host command. Everything
// the page loads or calls comes through here, so nothing needs a network.
#include <functional>
#include <string>
#include <string_view>

#include <webkit2/webkit2.h>

#include "host/bridge/bridge.h"

namespace qf::host {

inline constexpr const char* appScheme = "quirefold";
inline constexpr const char* appStartUri = "quirefold://app/index.html";

struct SchemeRoute {
  enum class Kind { Asset, Command, NotFound, BadMethod };
  Kind kind = Kind::NotFound;
  std::string target;  // Asset: the asset path ("/index.html"); Command: its name
};

// Where a request goes, from its method and full URI.
SchemeRoute routeFor(std::string_view method, std::string_view uri);

class AppScheme {
 public:
  // Told of every command answer just before it is sent back to the page.
  using Observer = std::function<void(const std::string& command, const Response& response)>;

  explicit AppScheme(Bridge& bridge) : bridge_(bridge) {}
  AppScheme(const AppScheme&) = delete;
  AppScheme& operator=(const AppScheme&) = delete;

  // Registers the scheme on the context, as secure and CORS-enabled so that
  // workers, fetch() and WebAssembly streaming treat it like https.
  void registerOn(WebKitWebContext* context);
  void setObserver(Observer observer) { observer_ = std::move(observer); }

 private:
  static void onRequest(WebKitURISchemeRequest* request, gpointer self);
  void serveAsset(WebKitURISchemeRequest* request, const std::string& path);
  void runCommand(WebKitURISchemeRequest* request, const std::string& name);

  Bridge& bridge_;
  Observer observer_;
};

}  // namespace qf::host
