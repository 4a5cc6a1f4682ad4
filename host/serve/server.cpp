#include <libsoup/soup.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "host/assets/assets.h"
#include "host/commands/photo_library.h"
#include "host/bridge/wire.h"
#include "host/serve/closing_answer.h"
#include "host/serve/head_gate.h"
#include "host/serve/serve.h"
#include "host/serve/token.h"

#ifndef QF_TESTING
#define QF_TESTING 0
#endif

namespace qf::host {
namespace {

constexpr guint kKeepAliveSeconds = 15;
// A client that sends nothing (or stops half way) for this long is dropped.
constexpr unsigned kIdleSeconds = 30;

// 127.0.0.1:port, listening with the system's backlog (GLib's own is 10,
// which resets a burst of parallel requests from one page).
GSocket* listeningSocket(int port, GError** error) {
  GSocket* sock = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, error);
  if (!sock) return nullptr;
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* address = g_inet_socket_address_new(loopback, static_cast<guint16>(port));
  g_socket_set_listen_backlog(sock, SOMAXCONN);
  const bool ok = g_socket_bind(sock, address, TRUE, error) && g_socket_listen(sock, error);
  g_object_unref(address);
  g_object_unref(loopback);
  if (!ok) g_clear_object(&sock);
  return sock;
}

// A message the server answers later (a pool command, an event stream). Once
// libsoup has finished with it, it must not be touched again.
struct Held {
  SoupServerMessage* msg = nullptr;
  bool finished = false;
};

void onFinished(SoupServerMessage*, gpointer data) { (*static_cast<std::shared_ptr<Held>*>(data))->finished = true; }

void dropHeld(gpointer data, GClosure*) { delete static_cast<std::shared_ptr<Held>*>(data); }

std::shared_ptr<Held> hold(SoupServerMessage* msg) {
  auto held = std::make_shared<Held>();
  held->msg = msg;
  g_signal_connect_data(msg, "finished", G_CALLBACK(onFinished), new std::shared_ptr<Held>(held), dropHeld,
                        GConnectFlags(0));
  return held;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Every value of the cookie `name` (a browser may send more than one).
std::vector<std::string> cookieValues(const char* header, std::string_view name) {
  std::vector<std::string> values;
  if (!header) return values;
  std::string_view rest = header;
  while (!rest.empty()) {
    size_t semi = rest.find(';');
    std::string_view part = trim(rest.substr(0, semi));
    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    size_t eq = part.find('=');
    if (eq != std::string_view::npos && trim(part.substr(0, eq)) == name)
      values.emplace_back(trim(part.substr(eq + 1)));
  }
  return values;
}

bool acceptsBrotli(const char* header) {
  if (!header) return false;
  // Weighs the list as HTTP says ("br;q=0" refuses, order by quality).
  GSList* accepted = soup_header_parse_quality_list(header, nullptr);
  bool br = false;
  for (GSList* l = accepted; l && !br; l = l->next) br = std::strcmp(static_cast<char*>(l->data), "br") == 0;
  soup_header_free_list(accepted);
  return br;
}

void answerText(SoupServerMessage* msg, guint status, const char* text) {
  soup_server_message_set_status(msg, status, nullptr);
  soup_server_message_set_response(msg, "text/plain; charset=utf-8", SOUP_MEMORY_COPY, text, std::strlen(text));
}

std::string withStartScript(std::string html, const std::string& token) {
  std::string script = std::string("<script>window.__QZ_TESTING__=") + (QF_TESTING ? "true" : "false") +
                       ";window.__QZ_TRANSPORT__=\"http\";window.__QZ_TOKEN__=\"" + token + "\";</script>";
  size_t at = html.find("<head>");
  if (at != std::string::npos) {
    at += 6;
  } else if ((at = html.find("<head")) != std::string::npos && (at = html.find('>', at)) != std::string::npos) {
    ++at;
  } else {
    at = 0;
  }
  html.insert(at, script);
  return html;
}

// What is known of one request from its headers on; lives as long as the
// message.
struct Call {
  enum class Route { Asset, Events, Command };
  Route route = Route::Asset;
  std::string name;            // Route::Command
  bool tokenInQuery = false;   // the page link's token, to be kept as a cookie
  std::uint64_t limit = 0;     // body bytes taken in at most
  std::uint64_t received = 0;
  std::string body;                 // a JSON command's arguments
  std::shared_ptr<BodyPipe> pipe;   // a streamed command's body
  std::optional<Response> answer;   // a streamed command's answer, come before its body ended
  bool handled = false;             // the server's handler has run (the body is in)

  ~Call() {
    if (pipe) pipe->fail();
  }
};

std::shared_ptr<Call>& callOf(SoupServerMessage* msg) {
  return *static_cast<std::shared_ptr<Call>*>(g_object_get_data(G_OBJECT(msg), "qf-call"));
}

bool hasBody(SoupServerMessage* msg) {
  SoupMessageHeaders* req = soup_server_message_get_request_headers(msg);
  switch (soup_message_headers_get_encoding(req)) {
    case SOUP_ENCODING_CONTENT_LENGTH: return soup_message_headers_get_content_length(req) > 0;
    case SOUP_ENCODING_NONE: return false;
    default: return true;
  }
}

// A file range as the response body, read a piece at a time on GLib's worker
// threads; the next piece is read once the socket has taken the last ones.
struct Sending {
  std::shared_ptr<Held> held;
  GInputStream* stream = nullptr;
  bool reading = false, ended = false;
  int queued = 0;  // pieces appended and not yet written

  ~Sending() {
    if (stream) g_object_unref(stream);
  }

  static constexpr gsize kPiece = 256 << 10;

  static void more(const std::shared_ptr<Sending>& s) {
    if (s->reading || s->ended || s->queued >= 2 || s->held->finished) return;
    s->reading = true;
    g_input_stream_read_bytes_async(s->stream, kPiece, G_PRIORITY_DEFAULT, nullptr, onRead,
                                    new std::shared_ptr<Sending>(s));
  }

  static void onRead(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<Sending>> owned(static_cast<std::shared_ptr<Sending>*>(data));
    const std::shared_ptr<Sending>& s = *owned;
    s->reading = false;
    GBytes* bytes = g_input_stream_read_bytes_finish(s->stream, result, nullptr);
    if (s->held->finished) {
      if (bytes) g_bytes_unref(bytes);
      return;
    }
    SoupMessageBody* body = soup_server_message_get_response_body(s->held->msg);
    if (!bytes || g_bytes_get_size(bytes) == 0) {
      // The end, or a file that shrank under us: the answer ends here, and
      // the client sees fewer bytes than announced.
      s->ended = true;
      soup_message_body_complete(body);
    } else {
      ++s->queued;
      soup_message_body_append_bytes(body, bytes);
    }
    if (bytes) g_bytes_unref(bytes);
    soup_server_message_unpause(s->held->msg);
    more(s);
  }

  static void onWroteChunk(SoupServerMessage*, gpointer data) {
    const std::shared_ptr<Sending>& s = *static_cast<std::shared_ptr<Sending>*>(data);
    --s->queued;
    more(s);
  }
};

void sendRange(SoupServerMessage* msg, const std::shared_ptr<FileRange>& file) {
  SoupMessageHeaders* res = soup_server_message_get_response_headers(msg);
  soup_message_headers_set_content_length(res, static_cast<goffset>(file->length));
  SoupMessageBody* body = soup_server_message_get_response_body(msg);
  soup_message_body_set_accumulate(body, FALSE);
  if (file->length == 0) {
    soup_message_body_complete(body);
    return;
  }
  auto s = std::make_shared<Sending>();
  s->held = hold(msg);
  s->stream = fileRangeStream(file);
  g_signal_connect_data(msg, "wrote-chunk", G_CALLBACK(Sending::onWroteChunk), new std::shared_ptr<Sending>(s),
                        [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<Sending>*>(data); },
                        GConnectFlags(0));
  Sending::more(s);
}

void respond(SoupServerMessage* msg, const Response& response) {
  WireAnswer w = wire(response);
  soup_server_message_set_status(msg, static_cast<guint>(w.status), nullptr);
  if (response.kind == Response::Kind::File) {
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Content-Type",
                                 w.contentType.c_str());
    sendRange(msg, response.file);
    return;
  }
  soup_server_message_set_response(msg, w.contentType.c_str(), SOUP_MEMORY_COPY, w.body.data(), w.body.size());
}

std::map<std::string, std::string> commandHeaders(SoupServerMessage* msg) {
  std::map<std::string, std::string> headers;
  SoupMessageHeadersIter iter;
  const char *key, *value;
  soup_message_headers_iter_init(&iter, soup_server_message_get_request_headers(msg));
  while (soup_message_headers_iter_next(&iter, &key, &value)) {
    std::string lower = key;
    for (char& c : lower) c = static_cast<char>(g_ascii_tolower(c));
    if ((lower.rfind("x-", 0) == 0 && lower != "x-qz-token") || lower == "content-type") headers[lower] = value;
  }
  return headers;
}

}  // namespace

struct Server::Impl final : EventSink {
  Impl(Bridge& b, AppState& s, std::string t) : bridge(b), state(s), token(std::move(t)) {}

  ~Impl() override {
    *alive = false;
    if (keepAlive) g_source_remove(keepAlive);
    gate.reset();
    if (server) {
      soup_server_disconnect(server);
      g_object_unref(server);
    }
  }

  void emit(const std::string& name, const nlohmann::json& detail) override {
    write("event: " + name + "\ndata: " + detail.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
          "\n\n");
  }

  void write(const std::string& text) {
    std::erase_if(streams, [](const std::shared_ptr<Held>& h) { return h->finished; });
    for (auto& stream : streams) {
      soup_message_body_append(soup_server_message_get_response_body(stream->msg), SOUP_MEMORY_COPY, text.data(),
                               text.size());
      soup_server_message_unpause(stream->msg);
    }
  }

  static gboolean onKeepAlive(gpointer data) {
    static_cast<Impl*>(data)->write(": keep-alive\n\n");
    return G_SOURCE_CONTINUE;
  }

  std::string cookieName() const { return "qz_token_" + std::to_string(port); }

  // Every request, before a byte of it is read: none outlives its one
  // answer (the client's end of a kept connection was not always noticed,
  // and each one held a descriptor for good).
  static void onRequestStarted(SoupServer*, SoupServerMessage* msg, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Connection", "close");
    g_object_set_data_full(G_OBJECT(msg), "qf-call", new std::shared_ptr<Call>(std::make_shared<Call>()),
                           [](gpointer p) { delete static_cast<std::shared_ptr<Call>*>(p); });
    g_signal_connect(msg, "got-headers", G_CALLBACK(onGotHeaders), self);
    g_signal_connect(msg, "got-chunk", G_CALLBACK(onGotChunk), self);
    g_signal_connect(msg, "finished", G_CALLBACK(onMessageFinished), nullptr);
  }

  static void onMessageFinished(SoupServerMessage* msg, gpointer) {
    if (auto& call = callOf(msg); call->pipe) call->pipe->fail();
  }

  // The token, Host and Origin are checked on the headers alone, so that a
  // refused request never gets its body read, let alone held.
  static void onGotHeaders(SoupServerMessage* msg, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    if (soup_server_message_get_status(msg) != 0) return;  // refused by the server itself
    Call& call = *callOf(msg);
    const std::string method = soup_server_message_get_method(msg);
    GUri* uri = soup_server_message_get_uri(msg);
    const std::string path = g_uri_get_path(uri) ? g_uri_get_path(uri) : "/";
    if (const char* why = self->refusal(msg, path, g_uri_get_query(uri), call)) {
      if (self->verbose) std::fprintf(stderr, "quirefold serve: 403 %s %s (%s)\n", method.c_str(), path.c_str(), why);
      self->refuse(msg, SOUP_STATUS_FORBIDDEN, "Forbidden");
      return;
    }
    SoupMessageHeaders* req = soup_server_message_get_request_headers(msg);
    if (soup_message_headers_get_encoding(req) == SOUP_ENCODING_CONTENT_LENGTH &&
        static_cast<std::uint64_t>(soup_message_headers_get_content_length(req)) > call.limit) {
      self->refuse(msg, SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE, "Payload Too Large");
      return;
    }
    soup_message_body_set_accumulate(soup_server_message_get_request_body(msg), FALSE);
    if (call.route == Call::Route::Command && method == "POST" && self->bridge.streams(call.name)) {
      self->startStreamed(msg, callOf(msg));
    }
  }

  static void onGotChunk(SoupServerMessage* msg, GBytes* chunk, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    std::shared_ptr<Call> call = callOf(msg);
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(chunk, &size));
    call->received += size;
    if (call->received > call->limit) {  // a chunked body that kept coming
      if (call->pipe) call->pipe->fail();
      self->refuse(msg, SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE, "Payload Too Large");
      return;
    }
    if (!call->pipe) {
      call->body.append(bytes, size);
      return;
    }
    if (!call->pipe->push(std::string(bytes, size))) {
      // The command is behind: take no more until it has caught up.
      auto held = hold(msg);
      soup_server_message_pause(msg);
      call->pipe->onRoom([held] {
        if (!held->finished) soup_server_message_unpause(held->msg);
      });
    }
  }

  // Why the request may not go on, or null.
  const char* refusal(SoupServerMessage* msg, const std::string& path, const char* query, Call& call) const {
    SoupMessageHeaders* req = soup_server_message_get_request_headers(msg);
    // Another site open in the user's browser, or a page reached through a
    // rebound DNS name, must not reach the commands: the Host and Origin
    // checks stop those even before the token is looked at.
    if (!allowedHost(soup_message_headers_get_one(req, "Host")) ||
        !allowedOrigin(soup_message_headers_get_one(req, "Origin"))) {
      return "foreign host or origin";
    }
    if (path == "/qz/events") {
      call.route = Call::Route::Events;
    } else if (path.rfind("/qz/", 0) == 0) {
      call.route = Call::Route::Command;
      call.name = path.substr(4);
      call.limit = bridge.bodyLimit(call.name);
    }

    std::string queryToken;
    if (query) {
      GHashTable* form = soup_form_decode(query);
      if (const char* t = static_cast<const char*>(g_hash_table_lookup(form, "t"))) queryToken = t;
      g_hash_table_unref(form);
    }
    call.tokenInQuery = sameToken(queryToken, token);
    bool ok = false;
    if (call.route == Call::Route::Command) {
      // Commands take the token only from a header a form or a link cannot set.
      const char* header = soup_message_headers_get_one(req, "x-qz-token");
      ok = header && sameToken(header, token);
    } else {
      ok = call.tokenInQuery;
      for (auto& value : cookieValues(soup_message_headers_get_one(req, "Cookie"), cookieName()))
        ok = ok || sameToken(value, token);
    }
    return ok ? nullptr : "no valid token";
  }

  // Without a body the server answers as usual (and the connection could be
  // kept); with one, the answer goes out at once and the body is never read.
  void refuse(SoupServerMessage* msg, guint status, const char* text) {
    if (!hasBody(msg)) {
      answerText(msg, status, text);
      return;
    }
    if (GIOStream* io = soup_server_message_steal_connection(msg)) answerAndClose(io, static_cast<int>(status), text);
  }

  // A command that streams its body starts as soon as its headers are in,
  // and reads the body while it arrives.
  void startStreamed(SoupServerMessage* msg, std::shared_ptr<Call> call) {
    call->pipe = std::make_shared<BodyPipe>();
    auto held = hold(msg);
    std::weak_ptr<Call> weak = call;
    bridge.call(call->name, call->pipe, commandHeaders(msg),
                [held, weak, alive = alive, verbose = verbose, name = call->name](Response response) {
                  if (verbose && response.kind == Response::Kind::Error)
                    std::fprintf(stderr, "quirefold serve: %s: %s\n", name.c_str(), response.bytes.c_str());
                  auto call = weak.lock();
                  if (!*alive || held->finished || !call) return;  // the client has gone
                  if (!call->handled) {
                    call->answer = std::move(response);  // sent once the body is in
                    return;
                  }
                  respond(held->msg, response);
                  soup_server_message_unpause(held->msg);
                });
  }

  static void onRequest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer data) {
    static_cast<Impl*>(data)->handle(msg, path ? path : "/");
  }

  bool allowedHost(const char* host) const {
    if (!host) return false;
    std::string p = ":" + std::to_string(port);
    return host == "127.0.0.1" + p || host == "localhost" + p;
  }

  bool allowedOrigin(const char* origin) const {
    if (!origin) return true;  // same-origin GETs carry none
    std::string p = ":" + std::to_string(port);
    return origin == "http://127.0.0.1" + p || origin == "http://localhost" + p;
  }

  // Runs once the body is in, for requests that passed the header checks.
  void handle(SoupServerMessage* msg, const std::string& path) {
    SoupMessageHeaders* req = soup_server_message_get_request_headers(msg);
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Cache-Control", "no-store");
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "X-Content-Type-Options", "nosniff");
    const std::string method = soup_server_message_get_method(msg);
    std::shared_ptr<Call> call = callOf(msg);
    call->handled = true;

    if (call->route == Call::Route::Command) {
      if (method != "POST") {
        soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Allow", "POST");
        answerText(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, "Method Not Allowed");
        return;
      }
      if (call->pipe) {
        call->pipe->finish();
        if (call->answer) {
          respond(msg, *call->answer);
        } else {
          soup_server_message_pause(msg);
        }
        return;
      }
      command(msg, call->name, std::move(call->body));
    } else if (call->route == Call::Route::Events) {
      if (method != "GET") {
        soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Allow", "GET");
        answerText(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, "Method Not Allowed");
        return;
      }
      openStream(msg);
    } else {
      if (method != "GET" && method != "HEAD") {
        soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Allow", "GET, HEAD");
        answerText(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, "Method Not Allowed");
        return;
      }
      if (call->tokenInQuery) {
        // Named after the port: two servers in one browser keep their own.
        std::string cookie = cookieName() + "=" + token + "; HttpOnly; SameSite=Strict; Path=/";
        soup_message_headers_append(soup_server_message_get_response_headers(msg), "Set-Cookie", cookie.c_str());
      }
      if (path.rfind("/qzp/", 0) == 0) {
        photo(msg, path.substr(4));
        return;
      }
      asset(msg, path, req);
    }
  }

  // The library's pictures, as the window's qzp:// scheme answers them.
  void photo(SoupServerMessage* msg, std::string path) {
    const char* query = g_uri_get_query(soup_server_message_get_uri(msg));
    auto held = hold(msg);
    soup_server_message_pause(msg);
    photoLibrary().serve(std::move(path), query ? query : "", [held, alive = alive](PhotoAnswer answer) {
      if (!*alive || held->finished) return;
      SoupMessageHeaders* res = soup_server_message_get_response_headers(held->msg);
      soup_message_headers_replace(res, "Access-Control-Allow-Origin", "*");
      soup_server_message_set_status(held->msg, static_cast<guint>(answer.status), nullptr);
      if (answer.status == 200) {
        soup_message_headers_replace(res, "Cache-Control", "max-age=86400");
        soup_message_headers_replace(res, "Access-Control-Expose-Headers", "x-name");
        soup_message_headers_replace(res, "x-name", answer.name.c_str());
        soup_server_message_set_response(held->msg, "image/jpeg", SOUP_MEMORY_COPY, answer.jpeg.data(),
                                         answer.jpeg.size());
      }
      soup_server_message_unpause(held->msg);
    });
  }

  void asset(SoupServerMessage* msg, const std::string& path, SoupMessageHeaders* req) {
    SoupMessageHeaders* res = soup_server_message_get_response_headers(msg);
    const Asset& a = assetOrIndex(path);
    std::string type(a.contentType);
    soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
    if (a.path == "/index.html") {
      std::string html = withStartScript(inflate(a), token);
      soup_server_message_set_response(msg, type.c_str(), SOUP_MEMORY_COPY, html.data(), html.size());
      return;
    }
    soup_message_headers_replace(res, "Vary", "Accept-Encoding");
    if (acceptsBrotli(soup_message_headers_get_one(req, "Accept-Encoding"))) {
      soup_message_headers_replace(res, "Content-Encoding", "br");
      soup_server_message_set_response(msg, type.c_str(), SOUP_MEMORY_STATIC, a.brotli.data(), a.brotli.size());
    } else {
      std::string bytes = inflate(a);
      soup_server_message_set_response(msg, type.c_str(), SOUP_MEMORY_COPY, bytes.data(), bytes.size());
    }
  }

  void command(SoupServerMessage* msg, const std::string& name, std::string body) {
    auto held = hold(msg);
    auto paused = std::make_shared<bool>(false);
    auto answered = std::make_shared<bool>(false);
    bridge.call(name, std::move(body), commandHeaders(msg),
                [held, paused, answered, alive = alive, verbose = verbose, name](Response response) {
                  *answered = true;
                  if (verbose && response.kind == Response::Kind::Error)
                    std::fprintf(stderr, "quirefold serve: %s: %s\n", name.c_str(), response.bytes.c_str());
                  if (!*alive || held->finished) return;  // the client has gone
                  respond(held->msg, response);
                  if (*paused) soup_server_message_unpause(held->msg);
                });
    if (!*answered) {
      *paused = true;
      soup_server_message_pause(msg);
    }
  }

  void openStream(SoupServerMessage* msg) {
    SoupMessageHeaders* res = soup_server_message_get_response_headers(msg);
    soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
    soup_message_headers_replace(res, "Content-Type", "text/event-stream; charset=utf-8");
    soup_message_headers_set_encoding(res, SOUP_ENCODING_CHUNKED);
    SoupMessageBody* body = soup_server_message_get_response_body(msg);
    soup_message_body_set_accumulate(body, FALSE);
    // A first comment sends the headers at once, so the browser reports the
    // stream open before any event happens.
    static const char kHello[] = ": connected\n\n";
    soup_message_body_append(body, SOUP_MEMORY_STATIC, kHello, sizeof kHello - 1);
    streams.push_back(hold(msg));
  }

  Bridge& bridge;
  AppState& state;
  std::string token;
  SoupServer* server = nullptr;
  std::unique_ptr<HeadGate> gate;
  int port = 0;
  guint keepAlive = 0;
  unsigned idleSeconds = kIdleSeconds;
  bool verbose = false;
  std::vector<std::shared_ptr<Held>> streams;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

Server::Server(Bridge& bridge, AppState& state, std::string token)
    : impl_(std::make_unique<Impl>(bridge, state, std::move(token))) {}

Server::~Server() = default;

bool Server::start(int port, std::string& error) {
  Impl& s = *impl_;
  s.server = soup_server_new("server-header", "Quirefold", nullptr);
  g_signal_connect(s.server, "request-started", G_CALLBACK(Impl::onRequestStarted), &s);
  soup_server_add_handler(s.server, nullptr, Impl::onRequest, &s, nullptr);
  GError* err = nullptr;
  GSocket* sock = listeningSocket(port, &err);
  s.gate = std::make_unique<HeadGate>(s.server, s.idleSeconds);
  const bool listening = sock && s.gate->open(sock, &err);
  if (listening) {
    if (GSocketAddress* address = g_socket_get_local_address(sock, nullptr)) {
      s.port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(address));
      g_object_unref(address);
    }
  }
  if (sock) g_object_unref(sock);
  if (!listening) {
    error = err ? err->message : "cannot listen";
    if (err) g_error_free(err);
    s.gate.reset();
    g_clear_object(&s.server);
    return false;
  }
  s.keepAlive = g_timeout_add_seconds(kKeepAliveSeconds, Impl::onKeepAlive, &s);
  return true;
}

int Server::port() const { return impl_->port; }

const std::string& Server::token() const { return impl_->token; }

std::string Server::url() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/?t=" + impl_->token; }

EventSink& Server::events() { return *impl_; }

void Server::setVerbose(bool verbose) { impl_->verbose = verbose; }

void Server::setIdleTimeout(unsigned seconds) { impl_->idleSeconds = seconds; }

}  // namespace qf::host
