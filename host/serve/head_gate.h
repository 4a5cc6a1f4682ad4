#pragma once
// The door of `quirefold serve`: it accepts each connection and hands it to
// the HTTP server only once the request's head has arrived whole. A head
// larger than the server would take is answered 431 instead of the reset
// the server gives it; a connection that stays silent or breaks off before
// its head ends is closed.
#include <set>

#include <gio/gio.h>
#include <libsoup/soup.h>

namespace qf::host {

class HeadGate {
 public:
  // The largest request head let through, in bytes.
  static constexpr gsize kHeadLimit = 32 << 10;

  HeadGate(SoupServer* server, const unsigned& idleSeconds) : server_(server), idleSeconds_(idleSeconds) {}
  ~HeadGate();
  HeadGate(const HeadGate&) = delete;
  HeadGate& operator=(const HeadGate&) = delete;

  // Accepts on `listening` (a bound, listening socket) from now on.
  bool open(GSocket* listening, GError** error);

  struct Waiting;

 private:
  static gboolean onIncoming(GSocketService*, GSocketConnection* conn, GObject*, gpointer self);
  static gboolean onReadable(GSocket* sock, GIOCondition, gpointer waiting);

  SoupServer* server_;
  const unsigned& idleSeconds_;
  GSocketService* service_ = nullptr;
  std::set<Waiting*> waiting_;
};

}  // namespace qf::host
