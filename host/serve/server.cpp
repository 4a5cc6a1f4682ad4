#include <libsoup/soup.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "host/assets/assets.h"
#include "host/bridge/wire.h"
#include "host/serve/serve.h"
#include "host/serve/token.h"

#ifndef QF_TESTING
#define QF_TESTING 0
#endif

namespace qf::host {
namespace {

constexpr guint kKeepAliveSeconds = 15;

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

}  // namespace

struct Server::Impl final : EventSink {
  Impl(Bridge& b, AppState& s, std::string t) : bridge(b), state(s), token(std::move(t)) {}

  ~Impl() override {
    *alive = false;
    if (keepAlive) g_source_remove(keepAlive);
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

  static void onRequest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable* query, gpointer data) {
    static_cast<Impl*>(data)->handle(msg, path ? path : "/", query);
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

  void handle(SoupServerMessage* msg, std::string path, GHashTable* query) {
    SoupMessageHeaders* req = soup_server_message_get_request_headers(msg);
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Cache-Control", "no-store");
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "X-Content-Type-Options", "nosniff");

    const std::string method = soup_server_message_get_method(msg);
    // Another site open in the user's browser, or a page reached through a
    // rebound DNS name, must not reach the commands: the Host and Origin
    // checks stop those even before the token is looked at.
    if (!allowedHost(soup_message_headers_get_one(req, "Host")) ||
        !allowedOrigin(soup_message_headers_get_one(req, "Origin"))) {
      refuse(msg, method, path, "foreign host or origin");
      return;
    }

    const bool isEvents = path == "/qz/events";
    const bool isCommand = !isEvents && path.rfind("/qz/", 0) == 0;

    const char* queryToken = query ? static_cast<const char*>(g_hash_table_lookup(query, "t")) : nullptr;
    bool queryOk = queryToken && sameToken(queryToken, token);
    bool ok = false;
    if (isCommand) {
      // Commands take the token only from a header a form or a link cannot set.
      const char* header = soup_message_headers_get_one(req, "x-qz-token");
      ok = header && sameToken(header, token);
    } else {
      ok = queryOk;
      for (auto& value : cookieValues(soup_message_headers_get_one(req, "Cookie"), "qz_token"))
        ok = ok || sameToken(value, token);
    }
    if (!ok) {
      refuse(msg, method, path, "no valid token");
      return;
    }

    if (isCommand) {
      if (method != "POST") {
        soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Allow", "POST");
        answerText(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, "Method Not Allowed");
        return;
      }
      command(msg, path.substr(4));
    } else if (isEvents) {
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
      if (queryOk) {
        std::string cookie = "qz_token=" + token + "; HttpOnly; SameSite=Strict; Path=/";
        soup_message_headers_append(soup_server_message_get_response_headers(msg), "Set-Cookie", cookie.c_str());
      }
      asset(msg, path, req);
    }
  }

  void refuse(SoupServerMessage* msg, const std::string& method, const std::string& path, const char* why) {
    if (verbose) std::fprintf(stderr, "quirefold serve: 403 %s %s (%s)\n", method.c_str(), path.c_str(), why);
    answerText(msg, SOUP_STATUS_FORBIDDEN, "Forbidden");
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

  void command(SoupServerMessage* msg, const std::string& name) {
    SoupMessageHeaders* req = soup_server_message_get_request_headers(msg);
    std::map<std::string, std::string> headers;
    SoupMessageHeadersIter iter;
    const char *key, *value;
    soup_message_headers_iter_init(&iter, req);
    while (soup_message_headers_iter_next(&iter, &key, &value)) {
      std::string lower = key;
      for (char& c : lower) c = static_cast<char>(g_ascii_tolower(c));
      if (lower.rfind("x-", 0) == 0 && lower != "x-qz-token") headers[lower] = value;
    }
    std::string body;
    if (GBytes* bytes = soup_message_body_flatten(soup_server_message_get_request_body(msg))) {
      gsize size = 0;
      const void* data = g_bytes_get_data(bytes, &size);
      if (size) body.assign(static_cast<const char*>(data), size);
      g_bytes_unref(bytes);
    }

    auto held = hold(msg);
    auto paused = std::make_shared<bool>(false);
    auto answered = std::make_shared<bool>(false);
    bridge.call(name, std::move(body), std::move(headers),
                [held, paused, answered, alive = alive, verbose = verbose, name](Response response) {
                  *answered = true;
                  if (verbose && response.kind == Response::Kind::Error)
                    std::fprintf(stderr, "quirefold serve: %s: %s\n", name.c_str(), response.bytes.c_str());
                  if (!*alive || held->finished) return;  // the client has gone
                  WireAnswer w = wire(response);
                  soup_server_message_set_status(held->msg, static_cast<guint>(w.status), nullptr);
                  soup_server_message_set_response(held->msg, w.contentType.c_str(), SOUP_MEMORY_COPY,
                                                   w.body.data(), w.body.size());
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
  int port = 0;
  guint keepAlive = 0;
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
  soup_server_add_handler(s.server, nullptr, Impl::onRequest, &s, nullptr);
  GError* err = nullptr;
  if (!soup_server_listen_local(s.server, static_cast<guint>(port), SOUP_SERVER_LISTEN_IPV4_ONLY, &err)) {
    error = err ? err->message : "cannot listen";
    if (err) g_error_free(err);
    g_clear_object(&s.server);
    return false;
  }
  GSList* uris = soup_server_get_uris(s.server);
  if (uris) s.port = g_uri_get_port(static_cast<GUri*>(uris->data));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  s.keepAlive = g_timeout_add_seconds(kKeepAliveSeconds, Impl::onKeepAlive, &s);
  return true;
}

int Server::port() const { return impl_->port; }

const std::string& Server::token() const { return impl_->token; }

std::string Server::url() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/?t=" + impl_->token; }

EventSink& Server::events() { return *impl_; }

void Server::setVerbose(bool verbose) { impl_->verbose = verbose; }

}  // namespace qf::host
