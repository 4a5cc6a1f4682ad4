/*
 * Builds the editor window around a web view and routes what GTK and WebKit report back into it.
 * The constructor wires static callbacks that receive the MainWindow as their last argument;
 * load() then starts the page. Closing passes through onDelete, where the CloseGuard decides
 * between closing, asking the page, starting a timer and waiting. However the window ends,
 * onDestroy clears the widget pointers, and the public methods test those pointers and become
 * harmless no-ops. The guard is shared by the close path, the page's message boxes and the load
 * and crash handlers, so a change to one affects the others.
 */
#include "host/app/main_window.h"

#include <cstdio>
#include <cstring>

#include "engine/i18n/tx.h"
#include "host/app/app_scheme.h"
#include "host/app/window_fit.h"
#include "host/commands/revert_state.h"

#ifndef QF_TESTING
// Builds that do not set it get the ordinary window: the page's testing flag is false and the
// developer tools are off.
#define QF_TESTING 0
#endif

namespace qf::host {

namespace {

// The page's own background, so that nothing flashes before it paints.
constexpr GdkRGBA paper = {251 / 255.0, 243 / 255.0, 228 / 255.0, 1.0};
// The same colour as paper, in hexadecimal: FB is 251, F3 is 243 and E4 is 228. Change both
// together, or the window and the web view will differ while loading.
constexpr const char* paperCss = "window { background-color: #FBF3E4; }";

// The script runs at document start, so both variables are set before the page's own scripts read
// them, and only in the top frame. The caller owns the returned reference.
WebKitUserContentManager* pageStartScripts() {
  WebKitUserContentManager* scripts = webkit_user_content_manager_new();
  const char* source = QF_TESTING ? "window.__QZ_TESTING__ = true;\nwindow.__QZ_TRANSPORT__ = \"scheme\";\n"
                                  : "window.__QZ_TESTING__ = false;\nwindow.__QZ_TRANSPORT__ = \"scheme\";\n";
  WebKitUserScript* script = webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(scripts, script);
  webkit_user_script_unref(script);
  return scripts;
}

bool hasScheme(const char* uri, const char* scheme) {
  const size_t n = std::strlen(scheme);
  return uri && g_ascii_strncasecmp(uri, scheme, n) == 0 && uri[n] == ':';
}

// Carries one message box from onScriptDialog to its answer, which comes after that function has
// returned. It holds its own reference on the dialog but only borrows the guard, which is a member
// of the window and must outlive the box.
struct DialogCall {
  WebKitScriptDialog* dialog;
  CloseGuard* guard;
};

}  // namespace

// The order matters in places: the view and box must exist before installMenu packs the bar, and
// the view before its signals are connected and events_ is attached. The context and the events
// object belong to the caller; events_ is kept as a reference and must outlive this window.
MainWindow::MainWindow(GtkApplication* app, WebKitWebContext* context, PageEvents& events) : events_(events) {
  window_ = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window_), tx("Quirefold").c_str());
  fitToScreen();

  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, paperCss, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window_), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The style context holds its own reference, so the provider lives on with the window.
  g_object_unref(css);

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, QF_TESTING ? TRUE : FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // Being set is enough; the variable's value is not looked at.
  if (g_getenv("QUIREFOLD_CONSOLE")) webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);

  WebKitUserContentManager* scripts = pageStartScripts();
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                       "user-content-manager", scripts, nullptr));
  // The view took its own references when it was constructed, so these two can go.
  g_object_unref(scripts);
  g_object_unref(settings);
  webkit_web_view_set_background_color(view_, &paper);
  box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  // Packed from the end, while installMenu packs from the start, so a bar added later still lands
  // above the view.
  gtk_box_pack_end(GTK_BOX(box_), GTK_WIDGET(view_), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window_), box_);
  // Menu items keep a pointer to menuHandlers_, not a copy, which is why it is a member and must
  // stay in place as long as a bar exists.
  menuHandlers_.own = [this](const std::string& id) { events_.emit("qz-menu", id); };
  menuHandlers_.system = [this](const std::string& what) { systemItem(what); };
  installMenu(revertState().get());

  g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(onDestroy), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(onScriptDialog), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onProcessGone), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);

  events_.attach(view_);
  gtk_widget_show_all(window_);
}

void MainWindow::fitToScreen() {
  // Not yet shown, so the window is on no monitor yet: it opens on the
  // primary one.
  GdkDisplay* display = gtk_widget_get_display(window_);
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // A display need not name a primary monitor; the first one stands in for it.
  if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  // With no monitor there is no area to fit to, so the fixed sizes apply and the position is left
  // to the window manager.
  if (!monitor) {
    gtk_window_set_default_size(GTK_WINDOW(window_), windowWidth, windowHeight);
    gtk_widget_set_size_request(window_, windowMinWidth, windowMinHeight);
    return;
  }
  GdkRectangle area;
  // The work area leaves out panels and docks, and its x and y are not zero on every monitor.
  gdk_monitor_get_workarea(monitor, &area);
  const WindowFit fit = fitWindow({area.x, area.y, area.width, area.height});
  gtk_window_set_default_size(GTK_WINDOW(window_), fit.width, fit.height);
  gtk_widget_set_size_request(window_, fit.minWidth, fit.minHeight);
  gtk_window_move(GTK_WINDOW(window_), fit.x, fit.y);
}

MainWindow::~MainWindow() {
  if (graceTimer_) g_source_remove(graceTimer_);
  destroy();
}

void MainWindow::load() {
  if (view_) webkit_web_view_load_uri(view_, appStartUri);
}

void MainWindow::present() {
  if (window_) gtk_window_present(GTK_WINDOW(window_));
}

// Skips the delete-event and therefore the guard: the page is not asked. Calling it again does
// nothing, because window_ is null by then.
void MainWindow::destroy() {
  if (window_) gtk_widget_destroy(window_);  // onDestroy clears the pointers
}

// Goes through delete-event, so onDelete still decides whether the window may close.
void MainWindow::requestClose() {
  if (window_) gtk_window_close(GTK_WINDOW(window_));
}

// The new bar is built before the old one is taken down. The old accelerator group must leave the
// window as well, or its shortcuts would stay active beside the new ones.
std::string MainWindow::installMenu(const RevertMenu& revert) {
  if (!window_) return "the window is closed";
  BuiltMenuBar built = buildMenuBar(revert, menuHandlers_);
  if (menuBar_) gtk_widget_destroy(menuBar_);
  if (accels_) {
    gtk_window_remove_accel_group(GTK_WINDOW(window_), accels_);
    g_object_unref(accels_);
  }
  menuBar_ = built.bar;
  // This keeps the reference that buildMenuBar handed over; it is released at the next installMenu
  // or in onDestroy.
  accels_ = built.accels;
  gtk_window_add_accel_group(GTK_WINDOW(window_), accels_);
  gtk_box_pack_start(GTK_BOX(box_), menuBar_, FALSE, FALSE, 0);
  gtk_widget_show_all(menuBar_);
  return "";
}

void MainWindow::systemItem(const std::string& what) {
  if (!window_) return;
  GtkWindow* w = GTK_WINDOW(window_);
  // There is no GDK window before the widget is realized; the state then counts as neither full
  // screen nor anything else.
  const GdkWindowState state = gtk_widget_get_window(window_)
                                   ? gdk_window_get_state(gtk_widget_get_window(window_))
                                   : GdkWindowState(0);
  // An unknown name falls through the whole chain and does nothing.
  if (what == "about") {
    showAbout();
  } else if (what == "close") {
    requestClose();
  } else if (what == "cut") {
    webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_CUT);
  } else if (what == "copy") {
    webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_COPY);
  } else if (what == "paste") {
    webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_PASTE);
  } else if (what == "selectall") {
    webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_SELECT_ALL);
  } else if (what == "fullscreen") {
    if (state & GDK_WINDOW_STATE_FULLSCREEN)
      gtk_window_unfullscreen(w);
    else
      gtk_window_fullscreen(w);
  } else if (what == "minimize") {
    gtk_window_iconify(w);
  } else if (what == "zoom") {
    if (gtk_window_is_maximized(w))
      gtk_window_unmaximize(w);
    else
      gtk_window_maximize(w);
  }
}

void MainWindow::showAbout() {
  GtkWidget* about = gtk_about_dialog_new();
  gtk_window_set_transient_for(GTK_WINDOW(about), GTK_WINDOW(window_));
  gtk_window_set_modal(GTK_WINDOW(about), TRUE);
  gtk_window_set_title(GTK_WINDOW(about), tx("About Quirefold").c_str());
  GtkAboutDialog* a = GTK_ABOUT_DIALOG(about);
  gtk_about_dialog_set_program_name(a, "Quirefold");
  gtk_about_dialog_set_version(a, QF_VERSION);
  gtk_about_dialog_set_logo_icon_name(a, "org.quirefold.Quirefold");
  gtk_about_dialog_set_comments(a, tx("Zines from your photos, folded from one sheet of paper.").c_str());
  // The dialog is not run in a loop; any response, including closing it, destroys it.
  g_signal_connect(about, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(about);
}

// WebKit gives null while there is no title, which must not reach std::string.
std::string MainWindow::title() const {
  const char* title = view_ ? webkit_web_view_get_title(view_) : nullptr;
  return title ? title : "";
}

// The return value decides: FALSE lets GTK go on to destroy the window, which brings onDestroy,
// and TRUE keeps it open. AskPage only sends qz-close, so the closing itself has to come later
// from elsewhere.
gboolean MainWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* w = static_cast<MainWindow*>(self);
  switch (w->guard_.onCloseRequest()) {
    case CloseGuard::Step::Close:
      return FALSE;
    case CloseGuard::Step::AskPage:
      w->events_.emit("qz-close", nullptr);
      return TRUE;
    case CloseGuard::Step::ArmTimer:
      // A second press while the page has not answered the first one: the
      // page gets a few more seconds (it may be saving a large zine), then
      // the window closes regardless, because a page that hangs must never
      // trap the user in it.
      if (w->graceTimer_) g_source_remove(w->graceTimer_);
      w->graceTimer_ = g_timeout_add(CloseGuard::graceMs, onGraceOver, w);
      return TRUE;
    case CloseGuard::Step::Wait:
      return TRUE;
  }
  return TRUE;
}

// The id is zeroed first because destroy() runs onDestroy, which removes a timer whose id is not
// zero; this one already ends through the return value.
gboolean MainWindow::onGraceOver(gpointer self) {
  auto* w = static_cast<MainWindow*>(self);
  w->graceTimer_ = 0;
  if (w->guard_.onTimer()) w->destroy();
  return G_SOURCE_REMOVE;
}

// Runs for every way the window can go, whether by destroy() or by GTK after a close. Events are
// detached first, so nothing is sent to a view that is going away. The child widgets die with the
// window and only need their pointers cleared, but the accelerator group is our own reference.
void MainWindow::onDestroy(GtkWidget*, gpointer self) {
  auto* w = static_cast<MainWindow*>(self);
  w->events_.attach(nullptr);
  if (w->graceTimer_) {
    g_source_remove(w->graceTimer_);
    w->graceTimer_ = 0;
  }
  w->window_ = nullptr;
  w->view_ = nullptr;
  w->box_ = nullptr;
  w->menuBar_ = nullptr;
  if (w->accels_) {
    g_object_unref(w->accels_);
    w->accels_ = nullptr;
  }
}

gboolean MainWindow::onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
  auto* w = static_cast<MainWindow*>(self);
  const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  // FALSE leaves the other kinds, such as prompts, to WebKit's own handling.
  if (type != WEBKIT_SCRIPT_DIALOG_ALERT && type != WEBKIT_SCRIPT_DIALOG_CONFIRM) return FALSE;
  const bool confirm = type == WEBKIT_SCRIPT_DIALOG_CONFIRM;

  // Answered from the dialog's response signal rather than a nested main
  // loop, so that commands, timers and the close button keep working.
  GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(w->window_),
                                          GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                          confirm ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
                                          confirm ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s",
                                          webkit_script_dialog_get_message(dialog));
  gtk_window_set_title(GTK_WINDOW(box), tx("Quirefold").c_str());
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  // The extra reference keeps the dialog open for an answer after this handler returns.
  auto* call = new DialogCall{webkit_script_dialog_ref(dialog), &w->guard_};
  w->guard_.dialogOpened();
  g_signal_connect_data(
      box, "response",
      G_CALLBACK(+[](GtkDialog* box, gint response, gpointer data) {
        auto* call = static_cast<DialogCall*>(data);
        if (webkit_script_dialog_get_dialog_type(call->dialog) == WEBKIT_SCRIPT_DIALOG_CONFIRM)
          webkit_script_dialog_confirm_set_confirmed(call->dialog, response == GTK_RESPONSE_OK);
        // Destroying the box drops this handler, and the notifier below then closes the dialog and
        // frees call.
        gtk_widget_destroy(GTK_WIDGET(box));
      }),
      call,
      [](gpointer data, GClosure*) {
        // Runs once the box is gone, answered or destroyed with the window:
        // either way the page gets its answer (Cancel unless OK was chosen).
        auto* call = static_cast<DialogCall*>(data);
        webkit_script_dialog_close(call->dialog);
        webkit_script_dialog_unref(call->dialog);
        call->guard->dialogClosed();
        delete call;
      },
      GConnectFlags(0));
  gtk_widget_show(box);
  return TRUE;
}

gboolean MainWindow::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer self) {
  // WebKit's default applies to responses. The cast below relies on this return, since only the
  // two remaining types are navigation decisions.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* w = static_cast<MainWindow*>(self);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));

  // The view only ever shows our own pages (and the blank documents frames
  // start with); new windows never open inside the program.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      (hasScheme(uri, appScheme) || (uri && (std::strcmp(uri, "about:blank") == 0 ||
                                             std::strcmp(uri, "about:srcdoc") == 0)))) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // Links the user follows to the web go to the system's browser; anything
  // the page starts by itself, and every other kind of address, goes nowhere.
  const bool web = hasScheme(uri, "http") || hasScheme(uri, "https") || hasScheme(uri, "mailto");
  // A link with a new-window target is also handled here: a clicked https link opens outside, and
  // the request itself is ignored.
  const bool byUser = webkit_navigation_action_is_user_gesture(action) ||
                      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  if (web && byUser) w->openOutside(uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// A failure is only logged; the page is not told.
void MainWindow::openOutside(const char* uri) {
  GError* error = nullptr;
  if (!gtk_show_uri_on_window(window_ ? GTK_WINDOW(window_) : nullptr, uri, GDK_CURRENT_TIME, &error)) {
    std::fprintf(stderr, "quirefold: could not open %s: %s\n", uri, error ? error->message : "?");
    g_clear_error(&error);
  }
}

void MainWindow::onProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
  auto* w = static_cast<MainWindow*>(self);
  std::fprintf(stderr, "quirefold: the page's process ended (%s)\n",
               reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit" : "crashed");
  // Nobody is left to answer qz-close.
  w->guard_.setPageReady(false);
  // A blank window helps nobody: load the page again (the store keeps the
  // zines, the page reopens them), unless it crashes right away, which
  // would only repeat.
  const gint64 now = g_get_monotonic_time();
  // Times are in microseconds. A crash 3 seconds after the load began leaves the window as it is,
  // while one after 30 seconds loads again. That load resets loadStarted_ through onLoadChanged,
  // so a page that crashes at once is retried a single time.
  if (w->view_ && now - w->loadStarted_ > G_USEC_PER_SEC * 10) webkit_web_view_load_uri(w->view_, appStartUri);
}

void MainWindow::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // A new document has no close handler until it pulls its pending paths.
  if (event != WEBKIT_LOAD_STARTED) return;
  auto* w = static_cast<MainWindow*>(self);
  w->guard_.setPageReady(false);
  w->loadStarted_ = g_get_monotonic_time();
}

}  // namespace qf::host
