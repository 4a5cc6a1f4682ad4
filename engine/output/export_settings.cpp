/*
 * Reads a loose JSON object into ExportSettings, where a missing key or a number of the wrong type
 * falls back to its default. The switches differ in what counts as on, so they go through
 * different tests.
 */
#include "engine/output/export_settings.h"

#include <algorithm>
#include <cmath>

namespace qf::output {

namespace {

const nlohmann::json* key(const nlohmann::json& s, const char* name) {
  if (!s.is_object()) return nullptr;
  auto it = s.find(name);
  return it == s.end() ? nullptr : &*it;
}

// A missing key, null or a string does not count as off, so the guide stays on.
bool switchedOff(const nlohmann::json* v) {
  if (!v) return false;
  if (v->is_boolean()) return !v->get<bool>();
  if (v->is_number()) return v->get<double>() == 0;
  return false;
}

double number(const nlohmann::json* v, double fallback) {
  return v && v->is_number() && std::isfinite(v->get<double>()) ? v->get<double>() : fallback;
}

}  // namespace

ExportSettings exportSettings(const nlohmann::json& settings) {
  ExportSettings e;
  e.dpi = number(key(settings, "dpi"), 200);
  if (!(e.dpi > 0)) e.dpi = 200;
  if (const auto* on = key(settings, "mgOn"))
    e.mgOn = on->is_boolean() ? on->get<bool>() : (on->is_number() && on->get<double>() != 0);
  // Margins are taken only from an array of exactly four; within it, an entry that is not a number
  // counts as 0.
  if (const auto* mg = key(settings, "mg"); mg && mg->is_array() && mg->size() == 4)
    for (size_t i = 0; i < 4; ++i) e.mg[i] = number(&(*mg)[i], 0);
  e.bl = number(key(settings, "bl"), 1.5);
  e.gO = !switchedOff(key(settings, "gO"));
  e.gC = !switchedOff(key(settings, "gC"));
  const auto* gF = key(settings, "gF");
  e.gF = gF && gF->is_boolean() && gF->get<bool>();
  e.gk = number(key(settings, "gk"), 0.35);
  e.dbx = number(key(settings, "dbx"), 0);
  e.dby = number(key(settings, "dby"), 0);
  return e;
}

int guideGrey(double gk, double f) {
  // For gk 0.35 and f 0.75, 1 - 0.2625 is 0.7375, and 255 times that is 188.06, so 188. The cap
  // keeps a high darkness from going below black.
  return static_cast<int>(std::lround(255 * (1 - std::min(1.0, gk * f))));
}

}  // namespace qf::output
