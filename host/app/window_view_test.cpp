// The editor window itself, under a virtual X server: page-start flags,
// message boxes, events, blocked navigation and the close button's rounds.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/app/app_scheme.h"
#include "host/app/main_window.h"
#include "host/app/page_events.h"

namespace qf::host {
namespace {

// The page talks back by POST to the t_report command that the test adds to the bridge. The flags
// are reported while this script first runs, so they must be set before any page script; typeof
// yields "boolean" for true and false alike, but not for a missing flag.
constexpr const char* page = R"HTML(<!doctype html><title>window test</title><script>
  const report = (what, v) => fetch('/qz/t_report', {method: 'POST', body: JSON.stringify({what, v})});
  addEventListener('qz-close', () => report('close', null));
  addEventListener('qz-menu', (e) => report('menu', e.detail));
  report('flags', {testing: typeof window.__QZ_TESTING__, transport: window.__QZ_TRANSPORT__});
</script>)HTML";

// One application for every window of the run: a process registers only one.
GtkApplication* testApplication() {
  // The lambda runs once, on the first call. A failure is kept as null too, so each later test
  // fails its own ASSERT_NE instead of trying again.
  static GtkApplication* app = [] {
    if (!gtk_init_check(nullptr, nullptr)) return static_cast<GtkApplication*>(nullptr);
    GtkApplication* made = gtk_application_new("org.quirefold.WindowTest", G_APPLICATION_NON_UNIQUE);
    // Clearing sets `made` to null, so a failed registration looks the same to callers as a
    // missing display.
    if (!g_application_register(G_APPLICATION(made), nullptr, nullptr)) g_clear_object(&made);
    return made;
  }();
  return app;
}

// Runs the main loop until `done` holds or the time is up.
bool spinUntil(const std::function<bool()>& done, int ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The iteration below blocks until some event arrives. This idle timer wakes it about every 20
  // ms, so the deadline is noticed even when nothing else happens.
  const guint tick = g_timeout_add(20, +[](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!done() && std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(tick);
  // Asked once more, so a condition that came true in the last iteration still counts after the
  // deadline.
  return done();
}

// Gives the visible message box, or null when there is none; with several, the last one in GTK's
// list wins.
GtkMessageDialog* messageBox() {
  GtkMessageDialog* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next)
    if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
      found = GTK_MESSAGE_DIALOG(w->data);
  // Only the list belongs to the caller; the windows in it are borrowed.
  g_list_free(windows);
  return found;
}

std::string boxText(GtkMessageDialog* box) {
  gchar* text = nullptr;
  // g_object_get hands out a copy of the string, which has to be freed here.
  g_object_get(box, "text", &text, nullptr);
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

// Starts the script and drops its result; with no callback, a test learns the outcome only through
// what the page reports.
void run(WebKitWebView* view, const char* script) {
  webkit_web_view_evaluate_javascript(view, script, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST(MainWindowInAView, FlagsDialogsEventsNavigationAndClosing) {
  GtkApplication* app = testApplication();
  ASSERT_NE(app, nullptr) << "needs a display and a session bus (run under xvfb-run and dbus-run-session)";

  // Declared before the bridge, whose handler refers to it, so it is destroyed after the bridge.
  std::vector<nlohmann::json> reports;
  auto reported = [&](const std::string& what) {
    for (const auto& r : reports)
      if (r["what"] == what) return true;
    return false;
  };
  // Gives the first report of that name, or JSON null if there is none; a later report of the same
  // name is not seen.
  auto value = [&](const std::string& what) {
    for (const auto& r : reports)
      if (r["what"] == what) return r["v"];
    return nlohmann::json();
  };
  Bridge bridge(1);
  bridge.add(Command{"t_report", Runs::Main, {{"what", ArgType::String}, {"v", ArgType::Any, true}}, false,
                     [&](const Request& r) {
                       reports.push_back(r.args);
                       return Response::value(nullptr);
                     }});
  AppScheme scheme(bridge);
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  // Registered before the page loads, because the page's very first report already needs the
  // scheme.
  scheme.registerOn(context);
  PageEvents events;
  MainWindow window(app, context, events);
  webkit_web_view_load_html(window.view(), page, "quirefold://app/t.html");

  ASSERT_TRUE(spinUntil([&] { return reported("flags"); }));
  EXPECT_EQ(value("flags")["testing"], "boolean");
  EXPECT_EQ(value("flags")["transport"], "scheme");
  window.pageStarted();

  // confirm() is a native box; its answer reaches the page.
  run(window.view(), "report('confirm', confirm('Keep going?'))");
  // confirm() holds up the page's script until the box is answered, so the report can only come
  // after the response sent below.
  ASSERT_TRUE(spinUntil([&] { return messageBox() != nullptr; }));
  EXPECT_EQ(boxText(messageBox()), "Keep going?");
  gtk_dialog_response(GTK_DIALOG(messageBox()), GTK_RESPONSE_OK);
  ASSERT_TRUE(spinUntil([&] { return reported("confirm"); }));
  EXPECT_EQ(value("confirm"), true);

  events.emit("qz-menu", "quit");
  ASSERT_TRUE(spinUntil([&] { return reported("menu"); }));
  EXPECT_EQ(value("menu"), "quit");

  // The page never leaves our scheme, whatever it tries.
  run(window.view(), "location.href = 'https://example.invalid/'");
  // The condition never holds, so this simply runs the loop for 300 ms, giving the navigation time
  // to happen if it were let through.
  spinUntil([] { return false; }, 300);
  EXPECT_STREQ(webkit_web_view_get_uri(window.view()), "quirefold://app/t.html");

  // First press: the page is asked and the window stays.
  window.requestClose();
  ASSERT_TRUE(spinUntil([&] { return reported("close"); }));
  EXPECT_TRUE(window.alive());
  // Second press, and this page never answers: it closes after the grace time.
  const auto pressed = std::chrono::steady_clock::now();
  // The clock is read before this call, so the measured wait covers the whole second round.
  window.requestClose();
  ASSERT_TRUE(spinUntil([&] { return !window.alive(); }, 8000));
  const auto waited = std::chrono::steady_clock::now() - pressed;
  // The lower bound shows that the window waited for the page rather than closing at once; 100 ms
  // is left for timer slack.
  EXPECT_GE(waited, std::chrono::milliseconds(CloseGuard::graceMs - 100));

  g_object_unref(context);
}

// Run under screens of several sizes (see CMakeLists.txt): the window keeps
// its usual size where the screen has room and fits the screen where not,
// centred either way.
TEST(MainWindowInAView, OpensWhollyOnTheScreen) {
  GtkApplication* app = testApplication();
  ASSERT_NE(app, nullptr) << "needs a display and a session bus (run under xvfb-run and dbus-run-session)";
  struct Case {
    int screenWidth, screenHeight;
    int width, height, x, y;
  };
  // On 1600x1000, x is (1600 - 1440) / 2 = 80 and y is (1000 - 900) / 2 = 50. On 1280x1024 the
  // width is capped at 1280, so x is 0 and y is (1024 - 900) / 2 = 62.
  const Case cases[] = {
      {1600, 1000, 1440, 900, 80, 50},
      {1400, 900, 1400, 900, 0, 0},
      {1280, 1024, 1280, 900, 0, 62},
  };
  GdkRectangle monitor;
  gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &monitor);
  const int sw = monitor.width, sh = monitor.height;
  const Case* c = nullptr;
  // The screen's size picks the row; a size not in the table fails the test rather than passing
  // unchecked.
  for (const Case& row : cases)
    if (row.screenWidth == sw && row.screenHeight == sh) c = &row;
  ASSERT_NE(c, nullptr) << "no expectation for a " << sw << "x" << sh << " screen";

  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  PageEvents events;
  {
    // The inner scope ends the window before the context's reference is given up.
    MainWindow window(app, context, events);
    GtkWidget* w = GTK_WIDGET(window.window());
    // A GTK widget has a width of 1 until it is laid out, so being mapped is not enough to measure
    // it.
    ASSERT_TRUE(spinUntil([&] { return gtk_widget_get_mapped(w) && gtk_widget_get_allocated_width(w) > 1; }));
    // The result is ignored on purpose: if the width never settles, the checks below fail and
    // print the real one.
    spinUntil([&] { return gtk_widget_get_allocated_width(w) == c->width; }, 2000);
    EXPECT_EQ(gtk_widget_get_allocated_width(w), c->width) << sw << "x" << sh;
    EXPECT_EQ(gtk_widget_get_allocated_height(w), c->height) << sw << "x" << sh;
    int x = -1, y = -1;
    // Both start at -1, so a position that was never filled in cannot pass for 0.
    gdk_window_get_origin(gtk_widget_get_window(w), &x, &y);
    EXPECT_EQ(x, c->x) << sw << "x" << sh;
    EXPECT_EQ(y, c->y) << sw << "x" << sh;
  }
  g_object_unref(context);
}

}  // namespace
}  // namespace qf::host
