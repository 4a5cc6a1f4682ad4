#pragma once
// The window's part in moving the sheet with Space: key repeats kept from
// the web view while the page drags, and the pointer shown at once.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/bridge/app_state.h"

namespace qf::host {

// Watches the window's keys ahead of everything inside it; reads
// `state.spacePan`. Lives as long as the window.
void installSpaceKeyMonitor(GtkWidget* window, AppState& state);

// Un-hides the pointer over the web view if it is hidden.
void showPointerOver(WebKitWebView* view);

}  // namespace qf::host
