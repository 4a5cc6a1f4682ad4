#pragma once
// The one editor window: a web view showing the page from the quirefold://
// scheme, its message boxes, the links it may follow, and the close button
// that asks the page first.
#include <functional>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/app/close_guard.h"
#include "host/app/menu_bar.h"
#include "host/app/page_events.h"

namespace qf::host {

class MainWindow {
 public:
  MainWindow(GtkApplication* app, WebKitWebContext* context, PageEvents& events);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  bool alive() const { return window_ != nullptr; }
  void load();
  void present();
  void destroy();
  // As if the title bar's close button was pressed.
  void requestClose();
  // The page has asked for its pending paths: it is running and listens for qz-close.
  void pageStarted() { guard_.setPageReady(true); }
  bool pageReady() const { return guard_.pageReady(); }
  std::string title() const;
  // Builds the menu bar again from scratch and puts it in place of the old
  // one; the reason when it could not (the old bar stays), else empty.
  std::string installMenu(const RevertMenu& revert);
  GtkWidget* menuBar() const { return menuBar_; }
  // What the system items do: on the web view's focused field or on the window.
  void systemItem(const std::string& what);
  WebKitWebView* view() const { return view_; }
  GtkWindow* window() const { return window_ ? GTK_WINDOW(window_) : nullptr; }

 private:
  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
  static void onDestroy(GtkWidget*, gpointer self);
  static gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self);
  static void onProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean onGraceOver(gpointer self);

  void fitToScreen();
  void showAbout();
  void openOutside(const char* uri);

  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWidget* box_ = nullptr;
  GtkWidget* menuBar_ = nullptr;
  GtkAccelGroup* accels_ = nullptr;
  MenuHandlers menuHandlers_;
  PageEvents& events_;
  CloseGuard guard_;
  guint graceTimer_ = 0;
  gint64 loadStarted_ = 0;  // monotonic µs
};

}  // namespace qf::host
