#include "host/app/page_events.h"

namespace qf::host {

namespace {

std::string jsonText(const nlohmann::json& value) {
  // A file name with broken UTF-8 must still reach the page, as U+FFFD.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void evaluated(GObject* view, GAsyncResult* result, gpointer) {
  // A page that is loading, gone or not listening yet loses the event; the
  // page pulls the pending paths itself once it is ready.
  GError* error = nullptr;
  if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error))
    g_object_unref(value);
  g_clear_error(&error);
}

}  // namespace

std::string eventScript(const std::string& name, const nlohmann::json& detail) {
  return "window.dispatchEvent(new CustomEvent(" + jsonText(name) + ",{detail:" + jsonText(detail) + "}));";
}

void PageEvents::emit(const std::string& name, const nlohmann::json& detail) {
  if (!view_) return;
  const std::string script = eventScript(name, detail);
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, evaluated, nullptr);
}

}  // namespace qf::host
