/*
 * Turns close presses into steps: with a page ready, they run AskPage, ArmTimer, then Wait, until
 * the timer or a closed dialog resets them.
 */
#include "host/app/close_guard.h"

namespace qf::host {

void CloseGuard::setPageReady(bool ready) {
  pageReady_ = ready;
  if (!ready) asked_ = armed_ = false;
}

CloseGuard::Step CloseGuard::onCloseRequest() {
  if (!pageReady_) return Step::Close;
  if (!asked_) {
    asked_ = true;
    return Step::AskPage;
  }
  if (!armed_) {
    armed_ = true;
    return Step::ArmTimer;
  }
  return Step::Wait;
}

bool CloseGuard::onTimer() {
  const bool close = armed_ && dialogs_ == 0;
  // asked_ stays set, so a later press arms the timer again.
  armed_ = false;
  return close;
}

void CloseGuard::dialogOpened() { ++dialogs_; }

void CloseGuard::dialogClosed() {
  if (dialogs_ > 0) --dialogs_;
  if (dialogs_ == 0) asked_ = armed_ = false;
}

}  // namespace qf::host
