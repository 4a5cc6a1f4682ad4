/*
 * Answers the web view's requests on the app's own URI scheme. onRequest asks routeFor what a
 * request means, then serves an embedded asset, runs a bridge command or replies with a plain
 * error. A command lives in a shared CommandCall, held by the pending read and by the bridge's
 * callback. readMore and chunkRead take turns on the main loop until the body ends, fails or
 * passes its limit, and the first answer wins.
 */
#include "host/app/app_scheme.h"

#include <cctype>
#include <cstdint>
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
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Answers the request with status, type and a body stream of `length`
// bytes; the type goes into the headers too, since fetch() only sees what the
// header list carries.
void finishStream(WebKitURISchemeRequest* request, int status, const std::string& contentType, GInputStream* stream,
                  gint64 length, bool noStore) {
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, contentType.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", contentType.c_str());
  if (noStore) soup_message_headers_replace(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void finish(WebKitURISchemeRequest* request, int status, const std::string& contentType, std::string body,
            bool noStore) {
  // The body moves to the heap because the stream may be read after this function returns. GBytes
  // points into the string without copying it and deletes it when the last reference goes, so the
  // two unrefs below only drop this function's own references.
  auto* held = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(held->data(), held->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, held);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  finishStream(request, status, contentType, stream, static_cast<gint64>(g_bytes_get_size(bytes)), noStore);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void finishText(WebKitURISchemeRequest* request, int status, const std::string& text) {
  finish(request, status, "text/plain; charset=utf-8", text, true);
}

// One command call on its way: the body is read in chunks from the main
// loop (a large body arrives from the network process piece by piece, so a
// blocking read here could wait on ourselves). A command that streams its
// body starts at once and takes the chunks as they come; any other gets the
// body whole.
struct CommandCall {
  // Points at a member of AppScheme, as bridge may too, so the scheme object must outlive its
  // running calls.
  AppScheme::Observer* observer = nullptr;
  Bridge* bridge = nullptr;
  WebKitURISchemeRequest* request = nullptr;
  GInputStream* body = nullptr;
  std::string name;
  std::string data;
  std::uint64_t received = 0, limit = 0;
  std::shared_ptr<BodyPipe> pipe;
  bool answered = false;
  std::map<std::string, std::string> headers;

  // Runs once neither a pending read nor a bridge callback holds the call. Failing the pipe tells
  // a streaming command that no more body will come. The request reference released here is the
  // one runCommand took.
  ~CommandCall() {
    if (pipe) pipe->fail();
    if (body) g_object_unref(body);
    g_object_unref(request);
  }

  // The flag is set before anything else, so a second answer, or one arriving after fail, is
  // dropped: a request may be finished only once. The observer sees answers given here, not the
  // errors sent by fail.
  void answer(const Response& response) {
    if (answered) return;
    answered = true;
    if (*observer) (*observer)(name, response);
    WireAnswer wired = wire(response);
    if (response.kind == Response::Kind::File) {
      // Read from the disk by the web view as it goes, on GLib's threads.
      GInputStream* stream = fileRangeStream(response.file);
      finishStream(request, wired.status, wired.contentType, stream, static_cast<gint64>(response.file->length),
                   true);
      g_object_unref(stream);
      return;
    }
    finish(request, wired.status, wired.contentType, std::move(wired.body), true);
  }

  void fail(int status, const std::string& text) {
    if (answered) return;
    answered = true;
    finishText(request, status, text);
  }
};

void dispatch(const std::shared_ptr<CommandCall>& call) {
  // Data and headers are moved out, as nothing reads them afterwards. The lambda's copy of call
  // keeps the request alive until the command answers.
  call->bridge->call(call->name, std::move(call->data), std::move(call->headers),
                     [call](Response response) { call->answer(response); });
}

void startStreamed(const std::shared_ptr<CommandCall>& call) {
  // The pipe must be set before any read starts, because chunkRead uses it to tell a streamed body
  // from one collected in data.
  call->pipe = std::make_shared<BodyPipe>();
  call->bridge->call(call->name, call->pipe, call->headers, [call](Response response) { call->answer(response); });
}

void readMore(const std::shared_ptr<CommandCall>& call);

void chunkRead(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes ownership of the heap-allocated shared_ptr that readMore passed as user data, so it is
  // freed on every return path.
  std::unique_ptr<std::shared_ptr<CommandCall>> owned(static_cast<std::shared_ptr<CommandCall>*>(data));
  std::shared_ptr<CommandCall> call = *owned;
  GError* error = nullptr;
  GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
  // Null means the read failed; the end of the body arrives as zero bytes instead, handled below.
  if (!bytes) {
    if (call->pipe) call->pipe->fail();
    call->fail(400, std::string("Could not read the request: ") + (error ? error->message : "?"));
    g_clear_error(&error);
    return;
  }
  gsize size = 0;
  const auto* chunk = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  call->received += size;
  if (size == 0) {
    g_bytes_unref(bytes);
    if (call->pipe) {
      call->pipe->finish();
    } else {
      dispatch(call);
    }
    return;
  }
  // Checked before the chunk is stored or passed on, so the command never gets bytes beyond the
  // limit. A body of exactly the limit is accepted.
  if (call->received > call->limit) {
    g_bytes_unref(bytes);
    if (call->pipe) call->pipe->fail();
    call->fail(413, "Payload Too Large");
    return;
  }
  if (!call->pipe) {
    call->data.append(chunk, size);
    g_bytes_unref(bytes);
    readMore(call);
    return;
  }
  // A false result stops the reading, so the pipe is not filled faster than the command empties
  // it. The callback registered below holds the call weakly: the call owns the pipe, and a strong
  // reference stored there could keep both alive for ever.
  const bool room = call->pipe->push(std::string(chunk, size));
  g_bytes_unref(bytes);
  if (room) {
    readMore(call);
    return;
  }
  // The command is behind: read on once it has caught up.
  call->pipe->onRoom([weak = std::weak_ptr<CommandCall>(call)] {
    if (auto call = weak.lock()) readMore(call);
  });
}

// Starts a single read; the next begins only from chunkRead or the pipe's callback, since a
// GInputStream allows one pending operation at a time. The body must not be null.
void readMore(const std::shared_ptr<CommandCall>& call) {
  g_input_stream_read_bytes_async(call->body, bodyChunk, G_PRIORITY_DEFAULT, nullptr, chunkRead,
                                  new std::shared_ptr<CommandCall>(call));
}

}  // namespace

SchemeRoute routeFor(std::string_view method, std::string_view uri) {
  SchemeRoute route;
  // With G_URI_FLAGS_ENCODED the path keeps its percent escapes, so the command prefix is matched
  // against the raw text.
  GUri* parsed = g_uri_parse(std::string(uri).c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (!parsed) return route;
  const char* host = g_uri_get_host(parsed);
  const std::string path = g_uri_get_path(parsed);  // still percent-encoded
  // The host string belongs to parsed, so it has to be compared before the unref; path is already
  // a copy.
  const bool ours = host && std::string_view(host) == "app";
  g_uri_unref(parsed);
  if (!ours || path.empty() || path[0] != '/') return route;

  // A POST to /qz/save gives the command name "save", still percent-encoded. Other methods under
  // the prefix are refused here and never fall through to the assets.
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
  // The context stores this as a bare pointer with no destroy callback, so the object must stay
  // alive as long as requests can arrive.
  webkit_web_context_register_uri_scheme(context, appScheme, onRequest, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, appScheme);
  // Marks the scheme as one that cross-origin requests can be made to under CORS rules.
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, appScheme);
}

void AppScheme::onRequest(WebKitURISchemeRequest* request, gpointer self) {
  auto* scheme = static_cast<AppScheme*>(self);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  // A null method is treated as GET.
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
  // Each path gets some asset and status 200; there is no not-found case here. Unlike command
  // answers, assets carry no no-store header.
  const Asset& asset = assetOrIndex(path);
  finish(request, 200, std::string(asset.contentType), inflate(asset), false);
}

void AppScheme::runCommand(WebKitURISchemeRequest* request, const std::string& name) {
  auto call = std::make_shared<CommandCall>();
  call->observer = &observer_;
  call->bridge = &bridge_;
  // The extra reference keeps the request valid after this handler returns, as the answer usually
  // comes later from the main loop.
  call->request = WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request));
  call->name = name;
  call->limit = bridge_.bodyLimit(name);
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        headers,
        [](const char* key, const char* value, gpointer data) {
          // Only content-type and names starting with "x-" reach the command, in lower case:
          // "X-Name" is stored as "x-name". A repeated header overwrites the earlier value.
          std::string k = lower(key);
          if ((k.size() > 2 && k.compare(0, 2, "x-") == 0) || k == "content-type")
            (*static_cast<std::map<std::string, std::string>*>(data))[k] = value;
        },
        &call->headers);
  }
  call->body = webkit_uri_scheme_request_get_http_body(request);  // may be null: no body
  // A streaming command starts before the first read. Without a body its pipe is finished at once
  // so it sees an empty body, while any other command is dispatched with empty data.
  if (bridge_.streams(name)) {
    startStreamed(call);
    if (!call->body) {
      call->pipe->finish();
      return;
    }
  } else if (!call->body) {
    dispatch(call);
    return;
  }
  readMore(call);
}

}  // namespace qf::host
