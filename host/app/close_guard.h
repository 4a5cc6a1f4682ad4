#pragma once
// Who decides when the window's close button is pressed. The page does: it
// is asked with qz-close, saves what needs saving and answers with qz_quit,
// or keeps the window by not answering. A page that is not there, or that
// hangs, must not keep the user from closing the window, so a second press
// that goes unanswered for a while closes it anyway.
namespace qf::host {

class CloseGuard {
 public:
  enum class Step {
    Close,     // let the window go now
    AskPage,   // cancel the close and send qz-close
    ArmTimer,  // cancel the close and start the grace timer
    Wait,      // cancel the close; the page was asked and the timer runs
  };

  static constexpr unsigned graceMs = 3000;

  // The page counts as there once it has pulled its first pending paths
  // (it installs its close handler at the same moment); a crashed or
  // reloading page is not there.
  void setPageReady(bool ready);
  bool pageReady() const { return pageReady_; }

  Step onCloseRequest();

  // The grace timer ran out: true means close now. While the page shows a
  // message box it is talking to the user, not hanging; and a timer from a
  // question the page has since answered in a message box closes nothing.
  bool onTimer();

  void dialogOpened();
  // The page has just answered the user in a message box (typically "could
  // not save, close anyway?"): whatever it decided, the next press is a
  // fresh question, not an impatient repeat.
  void dialogClosed();

 private:
  bool pageReady_ = false;
  bool asked_ = false;
  bool armed_ = false;
  int dialogs_ = 0;
};

}  // namespace qf::host
