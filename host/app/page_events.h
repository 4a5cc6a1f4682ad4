#pragma once
// The window's way of telling the page something: a DOM event dispatched on
// the page's window, with the JSON detail as the event's detail.
#include <string>

#include <webkit2/webkit2.h>

#include "host/bridge/events.h"

namespace qf::host {

// window.dispatchEvent(new CustomEvent("NAME",{detail:JSON}))
std::string eventScript(const std::string& name, const nlohmann::json& detail);

class PageEvents : public EventSink {
 public:
  // The view events go to; nullptr once the window is gone (events are then dropped).
  void attach(WebKitWebView* view) { view_ = view; }
  void emit(const std::string& name, const nlohmann::json& detail) override;

 private:
  WebKitWebView* view_ = nullptr;
};

}  // namespace qf::host
