/*
 * Turns the page's JSON into a SheetEvent, field by field. A missing field takes its default; a
 * number of the wrong type throws, while a flag or text of the wrong type quietly counts as
 * absent. Only the type is required.
 */
#include "engine/editor/gestures/sheet_event.h"

#include <cmath>

#include "engine/error.h"
#include "engine/i18n/tx.h"

namespace qf::editor::gestures {

using nlohmann::json;

namespace {

double number(const json& e, const char* key, double fallback) {
  auto it = e.find(key);
  if (it == e.end() || it->is_null()) return fallback;
  // The finite check keeps NaN and infinity out of the later geometry, where comparisons with them
  // would mislead.
  if (!it->is_number() || !std::isfinite(it->get<double>())) throw Error(tx("Argument {0} must be a number.", {key}));
  return it->get<double>();
}

// A count or an index: range-checked before it becomes an int.
int whole(const json& e, const char* key, int fallback) {
  double v = number(e, key, fallback);
  if (std::fabs(v) > 1e9) throw Error(tx("Argument {0} must be a whole number.", {key}));
  // The cast drops the fraction, so 2.7 becomes 2; the limit above keeps it within int.
  return static_cast<int>(v);
}

bool flag(const json& e, const char* key) {
  auto it = e.find(key);
  return it != e.end() && it->is_boolean() && it->get<bool>();
}

std::string text(const json& e, const char* key, const std::string& fallback) {
  auto it = e.find(key);
  return it != e.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

SheetEvent readEvent(const json& e) {
  SheetEvent ev;
  ev.type = text(e, "t", "");
  if (ev.type.empty()) throw Error(tx("Argument {0} must be text.", {"t"}));
  ev.sheet = whole(e, "sheet", -1);
  ev.W = number(e, "W", 0);
  ev.H = number(e, "H", 0);
  ev.k = number(e, "k", 1);
  // An unusable k falls back to 1 instead of throwing, because pointer distances are divided by
  // it.
  if (ev.k <= 0 || ev.k > 1000) ev.k = 1;
  // Zero passes: currentPlace derives a missing height from the width, and a missing width makes
  // the place invalid.
  if (ev.W < 0 || ev.H < 0 || ev.W > 100000 || ev.H > 100000) throw Error(tx("The drawing size is out of range."));
  ev.x = number(e, "x", 0);
  ev.y = number(e, "y", 0);
  ev.x2 = number(e, "x2", 0);
  ev.y2 = number(e, "y2", 0);
  ev.time = number(e, "time", 0);
  ev.button = whole(e, "button", 0);
  ev.clicks = whole(e, "clicks", 1);
  ev.shift = flag(e, "shift");
  ev.alt = flag(e, "alt");
  ev.ctrl = flag(e, "ctrl");
  ev.meta = flag(e, "meta");
  ev.over = text(e, "over", "sheet");
  ev.dx = number(e, "dx", 0);
  ev.dy = number(e, "dy", 0);
  ev.scale = number(e, "scale", 1);
  ev.phase = text(e, "phase", "");
  ev.key = text(e, "key", "");
  ev.turned = flag(e, "turned");
  ev.photo = text(e, "photo", "");
  return ev;
}

}  // namespace qf::editor::gestures
