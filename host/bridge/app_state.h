#pragma once
// What every command handler may reach: the queue of opened paths, the event
// sink of the transport in use, the store folder, and the window's hooks.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/bridge/events.h"
#include "host/bridge/pending.h"

// GTK's own declaration, so that this header needs no GTK.
typedef struct _GtkWindow GtkWindow;
typedef struct _GtkWidget GtkWidget;

namespace qf::host {

struct AppState {
  Pending pending;
  EventSink* events = nullptr;
  std::filesystem::path store;
  std::function<void()> quit;
  std::function<void()> focusWindow;

  // Main thread only. Shows the media picker over the window and calls
  // `done` exactly once with the chosen paths (none when cancelled or when
  // the window went away). Unset where there is no window (serve mode).
  std::function<void(std::function<void(std::vector<std::string>)> done)> pickMedia;
  // The window that file panels are modal to; main thread only. Unset, or
  // answering null, where there is none (serve mode): panels show on their own.
  std::function<GtkWindow*()> panelParent;
  // The web view, which menus beside the page's buttons point into; main
  // thread only. Unset, or answering null, where there is none (serve mode).
  std::function<GtkWidget*()> pageView;
  // Ends the program and starts it again with the same arguments.
  std::function<void()> relaunch;
  // Makes the pointer visible at once (the page has just started a Space drag).
  std::function<void()> showPointer;
  // Builds the window's menu bar again from the menu state and installs it;
  // answers the reason when that failed (the old bar stays), else empty.
  // Main thread only; unset where there is no window (serve mode).
  std::function<std::string()> installMenu;
  // True while the page holds Space for moving the sheet; main thread only.
  bool spacePan = false;
};

// Queues the paths, tells the page with qz-open (detail null) and brings the
// window forward. An empty list does nothing at all.
void openPaths(AppState& state, const std::vector<std::string>& paths);

// A local path from a file:// URI (empty or "localhost" host), percent-decoded,
// invalid UTF-8 replaced by U+FFFD. A plain path passes through unchanged;
// any other URI gives nullopt.
std::optional<std::string> pathFromUri(std::string_view uri);

}  // namespace qf::host
