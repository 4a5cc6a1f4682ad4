/*
 * Holds each new connection until its request head is whole and only then hands it to the libsoup
 * server. onIncoming puts the connection in a Waiting with a watch on its socket, and onReadable
 * peeks at the bytes without taking them, so the server can still read the request from its start.
 * A head that is too long is answered with 431, and a client that leaves or stays silent is
 * dropped. No lock guards waiting_ or the peek buffer, so the callbacks must all run on one
 * thread.
 */
#include "host/serve/head_gate.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "host/serve/closing_answer.h"

namespace qf::host {

// Owns the watch and, while conn is set, the connection, which the destructor closes. Code that
// passes the connection on must therefore clear conn first.
struct HeadGate::Waiting {
  HeadGate* gate;
  GSocketConnection* conn;
  GSource* watch = nullptr;
  gsize seen = 0;
  gint64 heard = g_get_monotonic_time();  // when the client last sent something

  ~Waiting() {
    if (watch) {
      g_source_destroy(watch);
      g_source_unref(watch);
    }
    if (conn) {
      g_io_stream_close(G_IO_STREAM(conn), nullptr, nullptr);
      g_object_unref(conn);
    }
  }
};

namespace {

constexpr int kTooLarge = 431;  // Request Header Fields Too Large, which libsoup has no name for

// Sets how many bytes must be queued before the socket counts as readable. Peeked bytes stay
// queued, so with a mark of 1 the watch would fire again and again without news.
void setLowWater(GSocket* sock, int bytes) {
  setsockopt(g_socket_get_fd(sock), SOL_SOCKET, SO_RCVLOWAT, &bytes, sizeof bytes);
}

bool headEnds(std::string_view bytes) {
  return bytes.find("\r\n\r\n") != std::string_view::npos || bytes.find("\n\n") != std::string_view::npos;
}

}  // namespace

HeadGate::~HeadGate() {
  if (service_) {
    g_socket_service_stop(service_);
    g_socket_listener_close(G_SOCKET_LISTENER(service_));
    g_object_unref(service_);
  }
  for (Waiting* w : waiting_) delete w;
}

bool HeadGate::open(GSocket* listening, GError** error) {
  service_ = g_socket_service_new();
  // On failure service_ stays set, and the destructor releases it.
  if (!g_socket_listener_add_socket(G_SOCKET_LISTENER(service_), listening, nullptr, error)) return false;
  g_signal_connect(service_, "incoming", G_CALLBACK(onIncoming), this);
  g_socket_service_start(service_);
  return true;
}

gboolean HeadGate::onReadable(GSocket* sock, GIOCondition, gpointer data) {
  auto* w = static_cast<Waiting*>(data);
  HeadGate* gate = w->gate;
  auto done = [&] {
    gate->waiting_.erase(w);
    delete w;
    return G_SOURCE_REMOVE;
  };
  // One byte more than the limit, so that a head that is too long can be told from one that just
  // fits: exactly kHeadLimit bytes may still be waiting for more.
  static char head[kHeadLimit + 1];
  const ssize_t n = recv(g_socket_get_fd(sock), head, sizeof head, MSG_PEEK | MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
    // Woken by the socket's timeout: silent for too long.
    const gint64 silent = g_get_monotonic_time() - w->heard;
    return silent >= gint64(gate->idleSeconds_) * G_USEC_PER_SEC ? done() : G_SOURCE_CONTINUE;
  }
  // After 100 bytes the mark is 101, so waking with the same 100 means that the client has ended
  // or the connection has failed.
  if (n <= 0 || static_cast<gsize>(n) == w->seen) return done();  // gone, or ended half way
  if (headEnds(std::string_view(head, static_cast<size_t>(n)))) {
    // The raised mark would otherwise stay on the socket and hold back the server's own reads.
    setLowWater(sock, 1);
    GSocketAddress* local = g_socket_connection_get_local_address(w->conn, nullptr);
    GSocketAddress* remote = g_socket_connection_get_remote_address(w->conn, nullptr);
    soup_server_accept_iostream(gate->server_, G_IO_STREAM(w->conn), local, remote, nullptr);
    if (local) g_object_unref(local);
    if (remote) g_object_unref(remote);
    g_clear_object(&w->conn);  // the server has its own reference
    return done();
  }
  if (static_cast<gsize>(n) > kHeadLimit) {
    // The reference moves to answerAndClose and conn becomes null, so deleting the Waiting does
    // not close the stream before the answer is out.
    answerAndClose(G_IO_STREAM(g_steal_pointer(&w->conn)), kTooLarge, "Request Header Fields Too Large");
    return done();
  }
  // Not whole yet: wake again only when more has come.
  w->seen = static_cast<gsize>(n);
  w->heard = g_get_monotonic_time();
  setLowWater(sock, static_cast<int>(n) + 1);
  return G_SOURCE_CONTINUE;
}

gboolean HeadGate::onIncoming(GSocketService*, GSocketConnection* conn, GObject*, gpointer data) {
  auto* gate = static_cast<HeadGate*>(data);
  GSocket* sock = g_socket_connection_get_socket(conn);
  // Also how long the server waits on the connection later.
  g_socket_set_timeout(sock, gate->idleSeconds_);
  // The signal only lends the connection, so a reference is taken to keep it after this handler
  // returns.
  auto* w = new Waiting{gate, G_SOCKET_CONNECTION(g_object_ref(conn))};
  gate->waiting_.insert(w);
  w->watch = g_socket_create_source(sock, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), nullptr);
  g_source_set_callback(w->watch, G_SOURCE_FUNC(onReadable), w, nullptr);
  g_source_attach(w->watch, nullptr);
  return TRUE;
}

}  // namespace qf::host
