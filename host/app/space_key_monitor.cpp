#include "host/app/space_key_monitor.h"

#include "host/commands/space_pan.h"

namespace qf::host {
namespace {

struct Monitor {
  SpaceKeyFilter filter;
  AppState* state;
};

}  // namespace

void installSpaceKeyMonitor(GtkWidget* window, AppState& state) {
  auto* monitor = new Monitor{{}, &state};
  g_object_set_data_full(G_OBJECT(window), "qf-space-monitor", monitor,
                         [](gpointer data) { delete static_cast<Monitor*>(data); });
  // Handlers on the toplevel run before its default handler hands the key
  // to the focused widget (the web view), so TRUE keeps it from the page.
  g_signal_connect(window, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* event, gpointer data) -> gboolean {
                     auto* m = static_cast<Monitor*>(data);
                     return m->filter.press(event->keyval, m->state->spacePan) ? TRUE : FALSE;
                   }),
                   monitor);
  g_signal_connect(window, "key-release-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventKey* event, gpointer data) -> gboolean {
                     static_cast<Monitor*>(data)->filter.release(event->keyval);
                     return FALSE;
                   }),
                   monitor);
  g_signal_connect(window, "focus-out-event", G_CALLBACK(+[](GtkWidget*, GdkEventFocus*, gpointer data) -> gboolean {
                     static_cast<Monitor*>(data)->filter.reset();
                     return FALSE;
                   }),
                   monitor);
}

void showPointerOver(WebKitWebView* view) {
  if (!view) return;
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view));
  if (!window) return;
  GdkCursor* cursor = gdk_window_get_cursor(window);
  // The view's own cursor comes back with the next pointer motion; until
  // then the parent's shows rather than none.
  if (cursor && gdk_cursor_get_cursor_type(cursor) == GDK_BLANK_CURSOR) gdk_window_set_cursor(window, nullptr);
}

}  // namespace qf::host
