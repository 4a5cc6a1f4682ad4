#pragma once
// Where the editor window opens and how small it may get: its usual size
// where the screen has room for it, otherwise the part of the monitor that
// panels and docks leave free, so that no edge of the window starts
// off-screen and the window can always be made to fit.
namespace qf::host {

struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct WindowFit {
  int width = 0;
  int height = 0;
  int minWidth = 0;
  int minHeight = 0;
  int x = 0;  // centred in the work area
  int y = 0;
};

constexpr int windowWidth = 1440;
constexpr int windowHeight = 900;
constexpr int windowMinWidth = 720;
constexpr int windowMinHeight = 480;

WindowFit fitWindow(const ScreenArea& workArea);

}  // namespace qf::host
