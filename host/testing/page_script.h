#pragma once
// For the web-view tests: one async script run in a page of the app scheme
// inside an offscreen window, its answer (a string) or the page's error.
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace qf::host {

struct PageRun {
  std::string result, error;  // error "timed out" after 30 s
};

// `context` has its schemes registered; `script` is the body of an async
// function and answers a string.
inline PageRun runPageScript(WebKitWebContext* context, const std::string& script) {
  struct Waiting {
    GMainLoop* loop;
    PageRun run;
    std::string script;
  } w{g_main_loop_new(nullptr, FALSE), {}, script};
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
  GtkWidget* window = gtk_offscreen_window_new();
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(window);
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView* v, WebKitLoadEvent e, gpointer data) {
                     if (e != WEBKIT_LOAD_FINISHED) return;
                     auto* w = static_cast<Waiting*>(data);
                     webkit_web_view_call_async_javascript_function(
                         v, w->script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                         [](GObject* src, GAsyncResult* res, gpointer data) {
                           auto* w = static_cast<Waiting*>(data);
                           GError* error = nullptr;
                           JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
                               WEBKIT_WEB_VIEW(src), res, &error);
                           if (value) {
                             char* s = jsc_value_to_string(value);
                             w->run.result = s;
                             g_free(s);
                             g_object_unref(value);
                           } else {
                             w->run.error = error ? error->message : "?";
                             g_clear_error(&error);
                           }
                           g_main_loop_quit(w->loop);
                         },
                         data);
                   }),
                   &w);
  const guint watchdog = g_timeout_add_seconds(
      30, +[](gpointer data) {
        auto* w = static_cast<Waiting*>(data);
        w->run.error = "timed out";
        g_main_loop_quit(w->loop);
        return G_SOURCE_REMOVE;
      },
      &w);
  webkit_web_view_load_html(view, "<!doctype html><title>t</title>", "quirefold://app/test.html");
  g_main_loop_run(w.loop);
  if (w.run.error != "timed out") g_source_remove(watchdog);
  gtk_widget_destroy(window);
  g_main_loop_unref(w.loop);
  return w.run;
}

}  // namespace qf::host
