/*
 * Steps CloseGuard through presses, dialogs and timer expiry by direct calls, so no window or real
 * three-second wait is involved.
 */
#include "host/app/close_guard.h"

#include <gtest/gtest.h>

namespace qf::host {
namespace {

using Step = CloseGuard::Step;

TEST(CloseGuard, WithoutAPageTheWindowJustCloses) {
  CloseGuard guard;
  EXPECT_EQ(guard.onCloseRequest(), Step::Close);
  guard.setPageReady(true);
  guard.setPageReady(false);  // reloading or crashed
  EXPECT_EQ(guard.onCloseRequest(), Step::Close);
}

TEST(CloseGuard, ThePageIsAskedOnceThenASecondPressStartsTheGraceTime) {
  CloseGuard guard;
  guard.setPageReady(true);
  EXPECT_EQ(guard.onCloseRequest(), Step::AskPage);
  EXPECT_EQ(guard.onCloseRequest(), Step::ArmTimer);
  EXPECT_EQ(guard.onCloseRequest(), Step::Wait);
  EXPECT_TRUE(guard.onTimer());  // the page never answered: close anyway
}

TEST(CloseGuard, AMessageBoxMeansThePageIsAliveAndStartsAFreshQuestion) {
  CloseGuard guard;
  guard.setPageReady(true);
  ASSERT_EQ(guard.onCloseRequest(), Step::AskPage);
  ASSERT_EQ(guard.onCloseRequest(), Step::ArmTimer);
  guard.dialogOpened();  // "could not save; close anyway?"
  // The open dialog blocks the close, and this call also disarms the timer. The asked flag
  // survives until dialogClosed clears it, which makes the next press AskPage instead of ArmTimer.
  EXPECT_FALSE(guard.onTimer());
  guard.dialogClosed();  // the user kept the window
  EXPECT_EQ(guard.onCloseRequest(), Step::AskPage);

  ASSERT_EQ(guard.onCloseRequest(), Step::ArmTimer);
  guard.dialogOpened();
  guard.dialogClosed();
  // No dialog is open here, so the false comes from dialogClosed having disarmed the timer.
  EXPECT_FALSE(guard.onTimer()) << "a timer from an answered question closes nothing";
}

}  // namespace
}  // namespace qf::host
