#pragma once
// How long a quit waits for the page. Asked to quit (a signal, log-out), the
// program lets the page save its zines first: it ends when the page answers
// with qz_quit. A page that hangs must not keep the program alive, so the
// wait is bounded, but only by silence: while the page keeps calling the
// host (writing a large zine takes many calls) it is working, not hanging.
#include <cstdint>

namespace qf::host {

class QuitWait {
 public:
  // How long the page may stay silent after the request, or after its last call.
  static constexpr std::int64_t silenceMs = 15000;

  void start(std::int64_t nowMs);
  bool waiting() const { return waiting_; }
  // The page called a command.
  void pageCalled(std::int64_t nowMs);
  // True when the wait is over and the program should end now.
  bool overAt(std::int64_t nowMs);

 private:
  bool waiting_ = false;
  std::int64_t lastHeard_ = 0;
};

}  // namespace qf::host
