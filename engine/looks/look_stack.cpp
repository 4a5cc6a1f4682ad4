/*
 * Decides which single stack of looks a photo is drawn with, and builds the text key that stands
 * for a stack's effect. photoStack tries the part's own look, then takes the stack from sheetStack
 * and passes it through leftOut and inForce. strength is the common test of whether an entry
 * counts. sheetStack returns pointers into the zine or sheet it was given, so they must not
 * outlive them.
 */
#include "engine/looks/look_stack.h"

#include <algorithm>

#include "engine/model/spans.h"

namespace qf::looks {

using nlohmann::json;

// Capped only from above: a negative value stays negative, which is why callers test for more than
// 0.
double strength(const json& entry) {
  auto a = entry.find("a");
  return a != entry.end() && a->is_number() ? std::min(1.0, a->get<double>()) : 0.0;
}

bool inForce(const model::Look& stack) {
  if (!stack.is_object()) return false;
  // A missing or non-boolean "on" counts as switched on.
  if (auto on = stack.find("on"); on != stack.end() && on->is_boolean() && !on->get<bool>()) return false;
  auto st = stack.find("st");
  if (st == stack.end() || !st->is_array()) return false;
  return std::any_of(st->begin(), st->end(), [](const json& e) { return e.is_object() && strength(e) > 0; });
}

std::string stackKey(const model::Look& stack) {
  json list = json::array();
  if (stack.is_object() && stack.contains("st") && stack["st"].is_array())
    for (const json& e : stack["st"]) {
      // Whatever passes here has a number in "a", so reading it below needs no further test.
      if (!e.is_object() || strength(e) <= 0) continue;
      list.push_back(json::array({e.contains("p") ? e["p"] : json::object(), e["a"]}));
    }
  return list.dump();
}

bool leftOut(const model::Look& stack, const std::string& photoId) {
  if (!stack.is_object() || stack.value("m", std::string()) != "some") return false;
  auto ex = stack.find("ex");
  if (ex == stack.end() || !ex->is_array()) return false;
  return std::any_of(ex->begin(), ex->end(), [&](const json& e) { return e.is_string() && e.get<std::string>() == photoId; });
}

const model::Look* sheetStack(const model::Zine& zine, const model::Sheet& sheet) {
  if (sheet.fxs && *sheet.fxs == "off") return nullptr;
  const model::Look& l = sheet.fxs && *sheet.fxs == "own" ? sheet.fx : zine.fx;
  return l.is_null() ? nullptr : &l;
}

const model::Look* photoStack(const model::Zine& zine, const model::Sheet& sheet, const model::Frame& part) {
  if (part.id.empty()) return nullptr;
  if (const model::Look* own = model::photoLook(part); own && !own->is_null()) return inForce(*own) ? own : nullptr;
  const model::Look* s = sheetStack(zine, sheet);
  if (!s || leftOut(*s, part.id) || !inForce(*s)) return nullptr;
  return s;
}

}  // namespace qf::looks
