// The Space monitor on a real window under a virtual X server: key presses
// go through GTK's own delivery, toplevel first, as typed keys do.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "host/app/space_key_monitor.h"

namespace qf::host {
namespace {

void send(GtkWidget* window, GdkEventType type, guint keyval) {
  GdkEvent* event = gdk_event_new(type);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  event->key.keyval = keyval;
  event->key.time = GDK_CURRENT_TIME;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(event);
  gdk_event_free(event);
}

TEST(SpaceKeyMonitor, KeepsRepeatedSpaceFromTheFocusedWidgetWhilePanning) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display (run under xvfb-run)";
  AppState state;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* inside = gtk_entry_new();
  gtk_container_add(GTK_CONTAINER(window), inside);
  installSpaceKeyMonitor(window, state);
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(inside);

  int spaces = 0;
  g_signal_connect(inside, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* e, gpointer n) -> gboolean {
                     if (e->keyval == GDK_KEY_space) ++*static_cast<int*>(n);
                     return TRUE;
                   }),
                   &spaces);
  auto hold = [&](int presses) {
    for (int i = 0; i < presses; ++i) send(window, GDK_KEY_PRESS, GDK_KEY_space);
    send(window, GDK_KEY_RELEASE, GDK_KEY_space);
  };

  state.spacePan = true;
  hold(5);
  EXPECT_EQ(spaces, 1);  // the first press starts the drag in the page
  state.spacePan = false;
  hold(3);
  EXPECT_EQ(spaces, 4);  // not panning: every repeat is typed
  gtk_widget_destroy(window);
}

}  // namespace
}  // namespace qf::host
