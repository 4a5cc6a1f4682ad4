#pragma once
// For the host's tests: turning the default main context, where the bridge,
// the server and D-Bus replies are answered, until something has happened.
#include <glib.h>

namespace qf::host {

// False when pred still does not hold after ms milliseconds.
template <class Pred>
bool turnUntil(Pred pred, int ms = 5000) {
  gint64 deadline = g_get_monotonic_time() + ms * 1000;
  while (!pred()) {
    if (g_get_monotonic_time() > deadline) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(500);
  }
  return true;
}

}  // namespace qf::host
