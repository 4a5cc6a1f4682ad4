#include "host/app/app_scheme.h"

#include <cctype>
#include <map>
#include <memory>

#include <libsoup/soup.h>

#include "host/assets/assets.h"
#include "host/bridge/wire.h"

namespace qf::host {

namespace {

constexpr std::string_view commandPrefix = "/qz/";
constexpr gsize bodyChunk = 1 << 20;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Answers the request with status, type and body; the type goes into the
// headers too, since fetch() only sees what the header list carries.
void finish(WebKitURISchemeRequest* request, int status, const std::string& contentType, std::string body,
            bool noStore) {
  auto* held = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(held->data(), held->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, held);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, contentType.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", contentType.c_str());
  if (noStore) soup_message_headers_replace(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void finishText(WebKitURISchemeRequest* request, int status, const std::string& text) {
  finish(request, status, "text/plain; charset=utf-8", text, true);
}

// One command call on its way: the body is read in chunks from the main
// loop (a large body arrives from the network process piece by piece, so a
// blocking read here could wait on ourselves).
struct CommandCall {
  AppScheme::Observer* observer = nullptr;
  Bridge* bridge = nullptr;
  WebKitURISchemeRequest* request = nullptr;
  GInputStream* body = nullptr;
  std::string name;
  std::string data;
  std::map<std::string, std::string> headers;

  ~CommandCall() {
    if (body) g_object_unref(body);
    g_object_unref(request);
  }
};

void dispatch(std::unique_ptr<CommandCall> call) {
  CommandCall* raw = call.release();
  raw->bridge->call(raw->name, std::move(raw->data), std::move(raw->headers), [raw](Response response) {
    std::unique_ptr<CommandCall> owned(raw);
    if (*owned->observer) (*owned->observer)(owned->name, response);
    WireAnswer answer = wire(response);
    finish(owned->request, answer.status, answer.contentType, std::move(answer.body), true);
  });
}

void readMore(std::unique_ptr<CommandCall> call);

void chunkRead(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<CommandCall> call(static_cast<CommandCall*>(data));
  GError* error = nullptr;
  GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
  if (!bytes) {
    finishText(call->request, 400, std::string("Could not read the request: ") + (error ? error->message : "?"));
    g_clear_error(&error);
    return;
  }
  gsize size = 0;
  const auto* chunk = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  if (size == 0) {
    g_bytes_unref(bytes);
    dispatch(std::move(call));
    return;
  }
  call->data.append(chunk, size);
  g_bytes_unref(bytes);
  readMore(std::move(call));
}

void readMore(std::unique_ptr<CommandCall> call) {
  GInputStream* body = call->body;
  g_input_stream_read_bytes_async(body, bodyChunk, G_PRIORITY_DEFAULT, nullptr, chunkRead, call.release());
}

}  // namespace

SchemeRoute routeFor(std::string_view method, std::string_view uri) {
  SchemeRoute route;
  GUri* parsed = g_uri_parse(std::string(uri).c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (!parsed) return route;
  const char* host = g_uri_get_host(parsed);
  const std::string path = g_uri_get_path(parsed);  // still percent-encoded
  const bool ours = host && std::string_view(host) == "app";
  g_uri_unref(parsed);
  if (!ours || path.empty() || path[0] != '/') return route;

  if (path.compare(0, commandPrefix.size(), commandPrefix) == 0) {
    if (method != "POST") {
      route.kind = SchemeRoute::Kind::BadMethod;
      return route;
    }
    route.kind = SchemeRoute::Kind::Command;
    route.target = path.substr(commandPrefix.size());
    return route;
  }
  if (method != "GET" && method != "HEAD") {
    route.kind = SchemeRoute::Kind::BadMethod;
    return route;
  }
  char* decoded = g_uri_unescape_string(path.c_str(), nullptr);
  if (!decoded) return route;  // an encoded NUL names no file
  route.kind = SchemeRoute::Kind::Asset;
  route.target = decoded;
  g_free(decoded);
  return route;
}

void AppScheme::registerOn(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, appScheme, onRequest, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, appScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, appScheme);
}

void AppScheme::onRequest(WebKitURISchemeRequest* request, gpointer self) {
  auto* scheme = static_cast<AppScheme*>(self);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const SchemeRoute route = routeFor(method ? method : "GET", webkit_uri_scheme_request_get_uri(request));
  switch (route.kind) {
    case SchemeRoute::Kind::Asset:
      scheme->serveAsset(request, route.target);
      return;
    case SchemeRoute::Kind::Command:
      scheme->runCommand(request, route.target);
      return;
    case SchemeRoute::Kind::BadMethod:
      finishText(request, 405, "Method Not Allowed");
      return;
    case SchemeRoute::Kind::NotFound:
      finishText(request, 404, "Not Found");
      return;
  }
}

void AppScheme::serveAsset(WebKitURISchemeRequest* request, const std::string& path) {
  const Asset& asset = assetOrIndex(path);
  finish(request, 200, std::string(asset.contentType), inflate(asset), false);
}

void AppScheme::runCommand(WebKitURISchemeRequest* request, const std::string& name) {
  auto call = std::make_unique<CommandCall>();
  call->observer = &observer_;
  call->bridge = &bridge_;
  call->request = WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request));
  call->name = name;
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        headers,
        [](const char* key, const char* value, gpointer data) {
          std::string k = lower(key);
          if ((k.size() > 2 && k.compare(0, 2, "x-") == 0) || k == "content-type")
            (*static_cast<std::map<std::string, std::string>*>(data))[k] = value;
        },
        &call->headers);
  }
  call->body = webkit_uri_scheme_request_get_http_body(request);  // may be null: no body
  if (!call->body) {
    dispatch(std::move(call));
    return;
  }
  readMore(std::move(call));
}

}  // namespace qf::host
