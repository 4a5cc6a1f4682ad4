/*
 * Checks, stores and reads the settings through one table that gives each known key a default and
 * a check. Reading the stored object and changing one key use the same checks but differ on
 * failure: the first drops the key, the second throws. The lists z and f stay outside the table
 * and go through cleanList instead. Functions that take settings leave their argument alone and
 * answer a new value, and defaults are looked up at reading time.
 */
#include "engine/editor/settings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/editor/lists.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/fonts.h"
#include "engine/model/papers.h"
#include "engine/pictures/picture_limit.h"

namespace qf::editor {

using nlohmann::json;

namespace {

// How one key is checked: `fit` answers the value to keep (possibly brought
// into range) or null when the value does not fit at all.
struct Rule {
  json def;  // null: absent by default
  std::function<json(const json&)> fit;
};

std::function<json(const json&)> boolean() {
  return [](const json& v) -> json { return v.is_boolean() ? v : json(); };
}

// The choices are captured by copy because the returned function outlives this call. JSON equality
// compares numbers by value, so 200.0 passes for 200 but the string "200" does not.
std::function<json(const json&)> oneOf(std::vector<json> choices) {
  return [choices](const json& v) -> json {
    for (const json& c : choices)
      if (v == c) return v;
    return json();
  };
}

std::function<json(const json&)> range(double lo, double hi) {
  return [lo, hi](const json& v) -> json {
    if (!v.is_number()) return json();
    double d = v.get<double>();
    // NaN lies in no range and cannot be given to std::clamp, so it is refused here, and
    // infinities with it.
    if (!std::isfinite(d)) return json();
    // A value within range is returned as it came, so an integer stays an integer; a clamped one
    // becomes a double.
    if (d >= lo && d <= hi) return v;
    return std::clamp(d, lo, hi);
  };
}

// An empty string passes here; p needs a name with something in it and so has its own check in the
// table.
std::function<json(const json&)> text() {
  return [](const json& v) -> json { return v.is_string() ? v : json(); };
}

std::function<json(const json&)> anything() {
  return [](const json& v) -> json { return v; };
}

std::function<json(const json&)> list() {
  return [](const json& v) -> json { return v.is_array() ? v : json(); };
}

// One element that is not a number refuses the whole list, while numbers out of range are clamped
// one by one: 1, 2, 3, 40 becomes 1, 2, 3, 15.
json fitMargins(const json& v) {
  if (!v.is_array() || v.size() != 4) return json();
  json out = json::array();
  for (const json& e : v) {
    json f = range(0, 15)(e);
    if (f.is_null()) return json();
    out.push_back(f);
  }
  return out;
}

// A list that is too long is refused whole, not cut short. The strings themselves are not checked
// for being readable sizes.
json fitPapers(const json& v) {
  if (!v.is_array() || v.size() > model::maxCustomPapers) return json();
  for (const json& e : v)
    if (!e.is_string()) return json();
  return v;
}

// Only the outer type is checked; the fields inside are kept as they come.
json fitMarkupTool(const json& v) { return v.is_object() ? v : json(); }

// Built on the first call and shared afterwards. A key added here is at once checked on reading
// and on changing, and gets its default; a null default keeps it out of settingDefaults().
const std::map<std::string, Rule>& rules() {
  static const std::map<std::string, Rule> r = {
      {"m2", {1, anything()}},
      {"o", {"auto", oneOf({"auto", "p", "l"})}},
      {"p", {json(), [](const json& v) -> json { return v.is_string() && !v.get<std::string>().empty() ? v : json(); }}},
      {"cps", {json::array(), fitPapers}},
      {"pd", {0, range(0, 20)}},
      {"rc", {0, range(0, 20)}},
      {"mv", {"sheet", oneOf({"sheet", "spr", "all"})}},
      {"lang", {"auto", text()}},
      {"upa", {true, boolean()}},
      {"gph", {true, boolean()}},
      {"am", {"all", oneOf({"all", "st"})}},
      {"amr", {true, boolean()}},
      {"ams", {0.5, range(0, 1)}},
      {"amd", {true, boolean()}},
      {"flo", {"date", oneOf({"date", "look", "bank"})}},
      {"dpi", {200, oneOf({100, 150, 200, 300, 400})}},
      {"exd", {json(), text()}},
      {"exa", {false, boolean()}},
      {"mgOn", {false, boolean()}},
      {"mg", {json::array({0, 0, 0, 0}), fitMargins}},
      {"bl", {1.5, range(0, 3)}},
      {"gO", {true, boolean()}},
      {"gC", {true, boolean()}},
      {"gF", {false, boolean()}},
      {"gk", {0.35, range(0.1, 1)}},
      // How far back sides are moved to meet their fronts, mm (the duplex test page).
      {"dbx", {0, range(-5, 5)}},
      {"dby", {0, range(-5, 5)}},
      {"fxc", {json::array(), list()}},
      {"fxf", {json::array(), list()}},
      {"fxm", {false, boolean()}},
      {"mkT", {json{{"k", "pen"}, {"c", "#1E1A16"}, {"w", 6}, {"er", "px"}, {"ew", 20}}, fitMarkupTool}},
      {"libList", {false, boolean()}},
      {"zst", {json(), anything()}},
      {"pha", {false, boolean()}},
      {"phz", {120, range(1, 10000)}},
      // The most megapixels one picture may have once decoded.
      {"mpx", {pictures::defaultMaxMegapixels, range(1, 10000)}},
      {"phv", {json(), anything()}},
      {"tour", {json(), anything()}},
  };
  return r;
}

// The message for a value that does not fit; the keys with their own
// wording keep it.
Error unfit(const std::string& key) {
  if (key == "o") return Error(tx("Orientation must be p, l or auto."));
  if (key == "p") return Error(tx("A paper size needs a name."));
  if (key == "cps") return Error(tx("Not a list of paper sizes."));
  return Error(tx("That value does not fit the setting {0}.", {key}));
}

}  // namespace

json readSettings(const json& stored) {
  json s = stored.is_object() ? stored : json::object();
  // The photo spacing default changed to none: the first start after that
  // change resets it once, later starts keep what the user chose.
  if (!s.contains("m2")) {
    // m2 marks the reset as done. Its presence is what counts, not its value, and without it each
    // start would set pd back to 0.
    s["pd"] = 0;
    s["m2"] = 1;
  }
  // The loop runs over the rules and not over the settings, so erasing a key cannot disturb it and
  // unknown keys are left untouched.
  for (const auto& [key, rule] : rules()) {
    auto it = s.find(key);
    if (it == s.end()) continue;
    // A stored null counts as not set and is dropped for every known key, even one that accepts
    // anything.
    json fitted = it->is_null() ? json() : rule.fit(*it);
    if (fitted.is_null())
      s.erase(key);
    else
      *it = fitted;
  }
  // An absent list is passed as null, so both lists are present after this whatever was stored.
  s["z"] = cleanList(s.contains("z") ? s["z"] : json(), catalogueIds("z"));
  s["f"] = cleanList(s.contains("f") ? s["f"] : json(), catalogueIds("f"));
  return s;
}

json withSetting(const json& settings, const std::string& key, const json& value) {
  if (key.empty()) throw Error(tx("A setting needs a name."));
  json s = settings.is_object() ? settings : json::object();
  // This comes before the null check: for these two keys null gives a cleaned list again and does
  // not remove the key.
  if (key == "z" || key == "f") {
    s[key] = cleanList(value, catalogueIds(key));
    return s;
  }
  if (value.is_null()) {
    s.erase(key);  // null means "not set"
    return s;
  }
  auto rule = rules().find(key);
  // An unknown key is stored unchecked, as readSettings also keeps it.
  if (rule == rules().end()) {
    s[key] = value;
    return s;
  }
  json fitted = rule->second.fit(value);
  if (fitted.is_null()) throw unfit(key);
  s[key] = fitted;
  return s;
}

const json& settingDefaults() {
  // Built once, so the returned reference stays valid for the rest of the run.
  static const json d = [] {
    json out = json::object();
    for (const auto& [key, rule] : rules())
      if (!rule.def.is_null()) out[key] = rule.def;
    out["z"] = cleanList(json(), catalogueIds("z"));
    out["f"] = cleanList(json(), catalogueIds("f"));
    return out;
  }();
  return d;
}

// A stored null falls through to the default. The stored value is not checked again here, so the
// object should have come through readSettings or withSetting.
json setting(const json& settings, const std::string& key) {
  if (settings.is_object())
    if (auto it = settings.find(key); it != settings.end() && !it->is_null()) return *it;
  const json& d = settingDefaults();
  auto it = d.find(key);
  return it == d.end() ? json() : *it;
}

// Later steps win: the defaults, then the paper for the language, then each stored value that is
// not null.
json withDefaults(const json& settings, std::string_view langTag) {
  json out = settingDefaults();
  out["p"] = newZinePaper(settings, langTag);
  if (settings.is_object())
    for (auto it = settings.begin(); it != settings.end(); ++it)
      if (!it.value().is_null()) out[it.key()] = it.value();
  return out;
}

// Anything but exactly "p" or "l", including "auto" and a value that is not a string, leaves the
// choice to the fold.
char newZineOrientation(const json& settings, const model::Fold& fold) {
  auto it = settings.find("o");
  if (it != settings.end() && it->is_string()) {
    if (*it == "p") return 'p';
    if (*it == "l") return 'l';
  }
  return fold.o;
}

// An empty name counts as not set and gives the paper for the language.
std::string newZinePaper(const json& settings, std::string_view langTag) {
  auto it = settings.find("p");
  if (it != settings.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
  return model::defaultPaper(langTag);
}

// With no face switched on, the first face of the catalogue is used; an empty catalogue gives an
// empty string.
std::string firstFont(const json& settings) {
  std::vector<std::string> on = switchedOn(setting(settings, "f"));
  if (!on.empty()) return on.front();
  return model::fonts().empty() ? std::string() : model::fonts().front().family;
}

}  // namespace qf::editor
