#pragma once
// The desktop program: one GtkApplication instance per user session. A
// second launch hands its paths to the first and ends; the first queues them
// for the page, which pulls them with qz_pending.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/app/app_scheme.h"
#include "host/app/main_window.h"
#include "host/app/page_events.h"
#include "host/app/quit_wait.h"
#include "host/bridge/app_state.h"
#include "host/bridge/bridge.h"

namespace qf::host {

inline constexpr const char* applicationId = "org.quirefold.Quirefold";

struct ApplicationOptions {
  std::vector<std::string> paths;  // launch paths (options already dropped)
  std::vector<std::string> arguments;  // the whole command line after argv[0], for a restart
  // Smoke runs: Load quits with 0 once the page has had its first
  // qz_pending answer; Close then presses the window's close button and
  // waits for the page to answer with qz_quit. Either fails with 1 when
  // that has not happened within the watchdog's time.
  enum class Smoke { Off, Load, Close };
  Smoke smoke = Smoke::Off;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

class Application {
 public:
  explicit Application(ApplicationOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs until the window is gone; the process exit code.
  int run(const char* argv0);

 private:
  static void onStartup(GApplication*, gpointer self);
  static void onActivate(GApplication*, gpointer self);
  static void onOpen(GApplication*, GFile** files, gint count, const gchar* hint, gpointer self);
  static void onQueryEnd(GtkApplication*, gpointer self);
  static gboolean onSignal(gpointer self);
  static gboolean onWatchdog(gpointer self);
  static gboolean onQuitWait(gpointer self);

  void ensureWindow();
  void quit();
  // The system asks the program to end (signal, log-out): the page decides
  // while the window is there; without a window there is nothing to save.
  void quitRequested();
  void commandAnswered(const std::string& command, const Response& response);
  void smokeStep(const std::string& command, const Response& response);

  ApplicationOptions options_;
  GtkApplication* app_ = nullptr;
  WebKitWebContext* context_ = nullptr;
  Bridge bridge_;
  AppState state_;
  PageEvents events_;
  AppScheme scheme_;
  std::unique_ptr<MainWindow> window_;
  bool pageSeen_ = false;
  bool closeAsked_ = false;
  bool signalled_ = false;
  bool relaunch_ = false;
  int exitCode_ = 0;
  guint watchdog_ = 0;
  QuitWait quitWait_;
  guint quitTimer_ = 0;
  std::vector<guint> signalSources_;
};

}  // namespace qf::host
