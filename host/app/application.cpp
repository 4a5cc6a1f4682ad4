#include "host/app/application.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include <glib-unix.h>

#include "host/app/launch_argument.h"
#include "host/app/media_picker.h"
#include "host/app/photo_scheme.h"
#include "host/app/relaunch.h"
#include "host/app/space_key_monitor.h"
#include "host/app/startup_error.h"
#include "host/commands/command_table.h"
#include "host/commands/revert_state.h"

namespace qf::host {

namespace {

constexpr guint smokeWatchdogSeconds = 30;

std::string underDir(const char* base, const char* leaf) {
  return (std::filesystem::path(base) / "quirefold" / leaf).string();
}

std::int64_t steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Application::Application(ApplicationOptions options) : options_(std::move(options)), scheme_(bridge_) {}

Application::~Application() {
  for (guint source : signalSources_) g_source_remove(source);
  if (watchdog_) g_source_remove(watchdog_);
  if (quitTimer_) g_source_remove(quitTimer_);
  window_.reset();
  if (context_) g_object_unref(context_);
  if (app_) g_object_unref(app_);
}

int Application::run(const char* argv0) {
  if (!gtk_init_check(nullptr, nullptr)) {
    reportStartupError("cannot open the display (is DISPLAY or WAYLAND_DISPLAY set?)");
    return 1;
  }
  // GTK has just taken the user's locale for everything; numbers written
  // into files and JSON must keep their decimal point.
  std::setlocale(LC_NUMERIC, "C");

  app_ = gtk_application_new(applicationId, G_APPLICATION_HANDLES_OPEN);
  g_object_set(app_, "register-session", TRUE, nullptr);
  g_signal_connect(app_, "startup", G_CALLBACK(onStartup), this);
  g_signal_connect(app_, "activate", G_CALLBACK(onActivate), this);
  g_signal_connect(app_, "open", G_CALLBACK(onOpen), this);
  // Log-out asks the page first, as a quit from the system does.
  if (g_signal_lookup("query-end", GTK_TYPE_APPLICATION))
    g_signal_connect(app_, "query-end", G_CALLBACK(onQueryEnd), this);

  GError* error = nullptr;
  if (!g_application_register(G_APPLICATION(app_), nullptr, &error)) {
    reportStartupError(error ? error->message : "could not register the application");
    g_clear_error(&error);
    return 1;
  }
  if (!g_application_get_is_remote(G_APPLICATION(app_))) {
    signalSources_.push_back(g_unix_signal_add(SIGTERM, onSignal, this));
    signalSources_.push_back(g_unix_signal_add(SIGINT, onSignal, this));
    if (options_.smoke != ApplicationOptions::Smoke::Off)
      watchdog_ = g_timeout_add_seconds(smokeWatchdogSeconds, onWatchdog, this);
  }

  // The paths go through GApplication so that a second launch hands them to
  // the first (relative paths resolved against the launcher's folder).
  std::vector<char*> args;
  args.push_back(const_cast<char*>(argv0));
  std::vector<std::string> arguments;
  for (const std::string& path : options_.paths) arguments.push_back(asLaunchArgument(path));
  for (std::string& argument : arguments) args.push_back(argument.data());
  args.push_back(nullptr);
  const int status = g_application_run(G_APPLICATION(app_), static_cast<int>(args.size()) - 1, args.data());
  if (relaunch_) {
    // The new process must find the application's bus name free, or it
    // would hand itself to this one and end: let go of it first.
    window_.reset();
    g_clear_object(&app_);
    if (!startAgain(argv0, options_.arguments)) return 1;
  }
  return exitCode_ ? exitCode_ : status;
}

void Application::onStartup(GApplication*, gpointer self) {
  auto* a = static_cast<Application*>(self);
  std::setlocale(LC_NUMERIC, "C");

  // A persistent data manager keeps the page's localStorage and IndexedDB
  // (settings, remembered spreads) from one launch to the next.
  const std::string data = underDir(g_get_user_data_dir(), "webkit");
  const std::string cache = underDir(g_get_user_cache_dir(), "webkit");
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  a->context_ = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  a->scheme_.registerOn(a->context_);
  registerPhotoScheme(a->context_);
  a->scheme_.setObserver(
      [a](const std::string& command, const Response& response) { a->commandAnswered(command, response); });

  a->state_.store = std::filesystem::path(g_get_user_data_dir()) / "quirefold" / "Zines";
  a->state_.events = &a->events_;
  a->state_.quit = [a] { a->quit(); };
  a->state_.focusWindow = [a] {
    if (a->window_ && a->window_->alive()) a->window_->present();
  };
  a->state_.pickMedia = [a](std::function<void(std::vector<std::string>)> done) {
    if (!a->window_ || !a->window_->alive()) {
      done({});
      return;
    }
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(a->window_->view()));
    showMediaPicker(GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr, std::move(done));
  };
  a->state_.panelParent = [a]() -> GtkWindow* {
    if (!a->window_ || !a->window_->alive()) return nullptr;
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(a->window_->view()));
    return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
  };
  a->state_.pageView = [a]() -> GtkWidget* {
    if (!a->window_ || !a->window_->alive()) return nullptr;
    return GTK_WIDGET(a->window_->view());
  };
  a->state_.relaunch = [a] {
    a->relaunch_ = true;
    a->quit();
  };
  a->state_.showPointer = [a] {
    if (a->window_ && a->window_->alive()) showPointerOver(a->window_->view());
  };
  a->state_.installMenu = [a]() -> std::string {
    if (!a->window_ || !a->window_->alive()) return "";
    return a->window_->installMenu(revertState().get());
  };
  addCommands(a->bridge_, a->state_);
}

void Application::onActivate(GApplication*, gpointer self) {
  auto* a = static_cast<Application*>(self);
  a->ensureWindow();
  a->window_->present();
}

void Application::onOpen(GApplication*, GFile** files, gint count, const gchar*, gpointer self) {
  auto* a = static_cast<Application*>(self);
  std::vector<std::string> paths;
  for (gint i = 0; i < count; ++i) {
    char* uri = g_file_get_uri(files[i]);
    if (auto path = pathFromUri(uri ? uri : "")) paths.push_back(*path);
    g_free(uri);
  }
  // Queued before the window exists on a first launch: the page takes them
  // with its first qz_pending once it has loaded.
  openPaths(a->state_, paths);
  a->ensureWindow();
  a->window_->present();
}

void Application::onQueryEnd(GtkApplication*, gpointer self) { static_cast<Application*>(self)->quitRequested(); }

gboolean Application::onSignal(gpointer self) {
  auto* a = static_cast<Application*>(self);
  // The first SIGINT or SIGTERM lets the page save and quit; a second one
  // means whoever sent it insists (or the page hangs), so it is obeyed.
  if (a->signalled_) {
    a->quit();
  } else {
    a->signalled_ = true;
    a->quitRequested();
  }
  return G_SOURCE_CONTINUE;
}

gboolean Application::onWatchdog(gpointer self) {
  auto* a = static_cast<Application*>(self);
  a->watchdog_ = 0;
  std::printf("smoke: %s within %u s\n", a->pageSeen_ ? "no qz_quit after qz-close" : "no qz_pending call",
              smokeWatchdogSeconds);
  std::fflush(stdout);
  a->exitCode_ = 1;
  a->quit();
  return G_SOURCE_REMOVE;
}

void Application::ensureWindow() {
  if (window_ && window_->alive()) return;
  window_ = std::make_unique<MainWindow>(app_, context_, events_);
  installSpaceKeyMonitor(gtk_widget_get_toplevel(GTK_WIDGET(window_->view())), state_);
  window_->load();
}

void Application::quit() {
  if (window_) window_->destroy();
  g_application_quit(G_APPLICATION(app_));
}

void Application::quitRequested() {
  if (window_ && window_->alive() && window_->pageReady()) {
    // The page saves its zines and answers with qz_quit; one that falls
    // silent for too long is not waited for.
    events_.emit("qz-menu", "quit");
    quitWait_.start(steadyMs());
    if (!quitTimer_) quitTimer_ = g_timeout_add(1000, onQuitWait, this);
    return;
  }
  // No window, or a page still loading: nothing can be unsaved yet.
  quit();
}

gboolean Application::onQuitWait(gpointer self) {
  auto* a = static_cast<Application*>(self);
  if (!a->quitWait_.overAt(steadyMs())) return G_SOURCE_CONTINUE;
  a->quitTimer_ = 0;
  a->quit();
  return G_SOURCE_REMOVE;
}

void Application::commandAnswered(const std::string& command, const Response& response) {
  quitWait_.pageCalled(steadyMs());
  if (command == "qz_pending" && window_) window_->pageStarted();
  if (options_.smoke != ApplicationOptions::Smoke::Off) smokeStep(command, response);
}

void Application::smokeStep(const std::string& command, const Response& response) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                       options_.started)
                      .count();
  if (command == "qz_quit" && closeAsked_) {
    std::printf("smoke: the page answered qz-close with qz_quit after %lld ms\n", static_cast<long long>(ms));
    std::fflush(stdout);
    return;  // qz_quit itself ends the program
  }
  if (command != "qz_pending" || pageSeen_) return;
  pageSeen_ = true;
  std::printf("smoke: qz_pending answered after %lld ms\n", static_cast<long long>(ms));
  if (window_) std::printf("smoke: page title \"%s\"\n", window_->title().c_str());
  if (window_ && window_->window()) {
    int x = 0, y = 0;
    gtk_window_get_position(window_->window(), &x, &y);
    GtkWidget* w = GTK_WIDGET(window_->window());
    std::printf("smoke: window %dx%d at %d,%d\n", gtk_widget_get_allocated_width(w), gtk_widget_get_allocated_height(w),
                x, y);
  }
  const size_t paths = response.kind == Response::Kind::Json && response.json.is_array() ? response.json.size() : 0;
  std::printf("smoke: qz_pending gave %zu path(s)\n", paths);
  std::fflush(stdout);
  if (options_.smoke == ApplicationOptions::Smoke::Close) {
    // Pressed the way the title bar's button does it, a moment after the
    // page has taken this answer and installed its close handler.
    closeAsked_ = true;
    g_timeout_add(
        200,
        +[](gpointer self) -> gboolean {
          auto* a = static_cast<Application*>(self);
          if (a->window_) a->window_->requestClose();
          return G_SOURCE_REMOVE;
        },
        this);
    return;
  }
  if (watchdog_) {
    g_source_remove(watchdog_);
    watchdog_ = 0;
  }
  // After this answer has reached the page.
  g_idle_add(
      +[](gpointer self) {
        static_cast<Application*>(self)->quit();
        return G_SOURCE_REMOVE;
      },
      this);
}

}  // namespace qf::host
