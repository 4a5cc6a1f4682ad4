/*
 * Keeps a deadline that page calls push back, from start() until overAt() reports true once and
 * disarms itself.
 */
#include "host/app/quit_wait.h"

namespace qf::host {

void QuitWait::start(std::int64_t nowMs) {
  waiting_ = true;
  lastHeard_ = nowMs;
}

void QuitWait::pageCalled(std::int64_t nowMs) {
  if (waiting_) lastHeard_ = nowMs;
}

bool QuitWait::overAt(std::int64_t nowMs) {
  if (!waiting_ || nowMs - lastHeard_ < silenceMs) return false;
  waiting_ = false;
  return true;
}

}  // namespace qf::host
