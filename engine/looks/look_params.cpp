/*
 * Turns a look's JSON settings into plain numbers in two independent passes. checkParams walks the
 * keys that are present and throws at the first bad value, while readParams replaces values of the
 * wrong kind by defaults and tests no slider ranges. A caller that needs values within the limits
 * therefore runs the check first. One static table feeds the check and lookDefaults, but
 * readParams repeats the neutral values by hand, so the two have to be changed together.
 */
#include "engine/looks/look_params.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/looks/colour_space.h"
#include "engine/model/decimal_text.h"

namespace qf::looks {

using nlohmann::json;

// The table is built at the first call and lives until the program ends, so the pointers
// paramRange returns stay valid.
const std::vector<ParamRange>& paramRanges() {
  using K = ParamKind;
  // Columns follow ParamRange: key, label, group, kind, min, max, step, neutral, filmOnly. Labels
  // repeat ("Shadows" stands three times), so only the key identifies a row.
  static const std::vector<ParamRange> r = {
      {"ex", "Exposure", "Light", K::Number, -1, 1, 0.01, 0, false},
      {"ct", "Contrast", "Light", K::Number, -1, 1, 0.01, 0, false},
      {"hl", "Highlights", "Light", K::Number, -1, 1, 0.01, 0, false},
      {"sh", "Shadows", "Light", K::Number, -1, 1, 0.01, 0, false},
      {"fd", "Fade blacks", "Light", K::Number, 0, 0.3, 0.005, 0, false},
      {"wp", "White point", "Light", K::Number, 0.8, 1, 0.005, 1, false},
      {"tm", "Temperature", "Colour", K::Number, -1, 1, 0.01, 0, false},
      {"tn", "Tint", "Colour", K::Number, -1, 1, 0.01, 0, false},
      {"sa", "Saturation", "Colour", K::Number, -1, 1, 0.01, 0, false},
      {"vb", "Vibrance", "Colour", K::Number, -1, 1, 0.01, 0, false},
      {"bw", "Black & white", "Colour", K::Switch, 0, 1, 1, 0, false},
      {"ssc", "Shadows", "Split tone", K::Colour, 0, 0, 0, 0, false},
      {"ssa", "Shadows", "Split tone", K::Number, 0, 1, 0.01, 0, false},
      {"hsc", "Highlights", "Split tone", K::Colour, 0, 0, 0, 0, false},
      {"hsa", "Highlights", "Split tone", K::Number, 0, 1, 0.01, 0, false},
      {"gr", "Grain", "Texture", K::Number, 0, 1.5, 0.01, 0, false},
      {"gs", "Grain size", "Texture", K::Number, 0.5, 3, 0.05, 1, false},
      {"gc", "Grain colour", "Texture", K::Number, 0, 1, 0.01, 0.35, true},
      {"ha", "Halation", "Texture", K::Number, 0, 1.5, 0.01, 0, true},
      {"bl", "Bloom", "Texture", K::Number, 0, 1, 0.01, 0, true},
      {"vg", "Vignette", "Texture", K::Number, 0, 1, 0.01, 0, false},
  };
  return r;
}

const ParamRange* paramRange(std::string_view key) {
  for (const ParamRange& r : paramRanges())
    if (r.key == key) return &r;
  return nullptr;
}

json lookDefaults() {
  json d = json::object();
  for (const ParamRange& r : paramRanges()) {
    // gc, ha and bl stay out, so opening an entry over the defaults does not make it look as if it
    // had set them.
    if (r.filmOnly) continue;
    // A colour row's neutral of 0 means nothing, so the tone constants stand in. Any colour key
    // other than ssc gets the highlight tone; a third colour would need its own case. The switch
    // bw is written as the number 0.
    if (r.kind == ParamKind::Colour)
      d[std::string(r.key)] = std::string(r.key == "ssc" ? kShadowTone : kHighlightTone);
    else
      d[std::string(r.key)] = r.neutral;
  }
  return d;
}

namespace {

std::string num(double v) { return model::decimalText(v, 3); }

// Wants exactly "#" and six hex digits, in either case; a short form such as "#abc" fails.
// hexColour relies on this length when it cuts the text up.
bool isHex(const json& v) {
  if (!v.is_string()) return false;
  const std::string& s = v.get_ref<const std::string&>();
  if (s.size() != 7 || s[0] != '#') return false;
  for (size_t i = 1; i < 7; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// Keeps only the hue of a colour: its two OKLab colour coordinates are scaled to length 1, so
// (0.03, 0.04) with length 0.05 becomes (0.6, 0.8).
std::array<double, 2> direction(const std::array<double, 3>& srgb) {
  Rgb lab = linearToOklab({srgbDecode(srgb[0]), srgbDecode(srgb[1]), srgbDecode(srgb[2])});
  double len = std::hypot(lab[1], lab[2]);
  // For a grey both coordinates are nearly 0, and dividing would blow rounding noise up into a
  // random hue.
  if (len < 1e-12) return {0, 0};
  return {lab[1] / len, lab[2] / len};
}

bool numbers(const json& v, size_t n) {
  if (!v.is_array() || v.size() != n) return false;
  for (const json& x : v)
    if (!x.is_number() || !std::isfinite(x.get<double>())) return false;
  return true;
}

// Keys without a slider are tested for shape and finite numbers, not for a range. A key named in
// no branch leaves fits true and passes.
void checkHidden(const std::string& key, const json& v) {
  bool fits = true;
  if (key == "mx") fits = numbers(v, 9);
  else if (key == "bk" || key == "md" || key == "wh" || key == "cx") fits = numbers(v, 3);
  else if (key == "hx") {
    // The list may have any length, even 0, but each band in it must be four numbers.
    fits = v.is_array();
    if (fits)
      for (const json& band : v) fits = fits && numbers(band, 4);
  } else if (key == "v" || key == "dsh" || key == "dhl") {
    fits = v.is_number() && std::isfinite(v.get<double>());
  }
  if (!fits) throw Error(tx("The filter setting {0} is not in its form.", {key}));
}

}  // namespace

void checkParams(const json& p) {
  if (!p.is_object()) throw Error(tx("A filter's settings must be an object."));
  for (const auto& [key, v] : p.items()) {
    // Null counts as not set, for slider keys and hidden keys alike; readParams then falls back to
    // the default.
    if (v.is_null()) continue;
    const ParamRange* r = paramRange(key);
    if (!r) {
      checkHidden(key, v);
      continue;
    }
    if (r->kind == ParamKind::Colour) {
      if (!isHex(v)) throw Error(tx("The filter setting {0} must be a colour such as #2F6A5E.", {key}));
      continue;
    }
    if (r->kind == ParamKind::Switch) {
      // Besides true and false, exactly 0 or 1 is accepted, since lookDefaults writes the switch
      // as a number; 0.5 is refused.
      if (v.is_boolean() || (v.is_number() && (v.get<double>() == 0 || v.get<double>() == 1))) continue;
      throw Error(tx("The filter setting {0} must be on or off.", {key}));
    }
    // The kind is tested first because get<double> throws the JSON library's own error on a text.
    // Both limits are allowed: ex may be 1 but not 1.01. The step is not enforced.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < r->min || v.get<double>() > r->max)
      throw Error(tx("The filter setting {0} must lie between {1} and {2}.", {key, num(r->min), num(r->max)}));
  }
}

// The fallback is not checked, so it must itself have the form #RRGGBB. "#FF8000" gives 1, 128/255
// (about 0.502) and 0.
std::array<double, 3> hexColour(const json& v, std::string_view fallback) {
  std::string s = isHex(v) ? v.get<std::string>() : std::string(fallback);
  std::array<double, 3> out{};
  for (size_t i = 0; i < 3; ++i) out[i] = static_cast<double>(std::strtol(s.substr(1 + 2 * i, 2).c_str(), nullptr, 16)) / 255.0;
  return out;
}

namespace {

double number(const json& p, const char* key, double fallback) {
  auto it = p.find(key);
  return it != p.end() && it->is_number() ? it->get<double>() : fallback;
}

// A missing or misshapen triple leaves both out and seen untouched. Because seen is only ever set
// to true, several calls can share one flag.
void triple(const json& p, const char* key, std::array<double, 3>& out, bool& seen) {
  auto it = p.find(key);
  if (it == p.end() || !numbers(*it, 3)) return;
  for (size_t i = 0; i < 3; ++i) out[i] = (*it)[i].get<double>();
  seen = true;
}

}  // namespace

LookParams readParams(const json& p) {
  LookParams o;
  if (!p.is_object()) return o;
  // Exactly 2 selects the film model; a missing v, 1 or 3 does not.
  o.film = number(p, "v", 0) == 2;
  o.ex = number(p, "ex", 0);
  o.ct = number(p, "ct", 0);
  o.hl = number(p, "hl", 0);
  o.sh = number(p, "sh", 0);
  o.fd = number(p, "fd", 0);
  o.wp = number(p, "wp", 1);
  o.tm = number(p, "tm", 0);
  o.tn = number(p, "tn", 0);
  o.sa = number(p, "sa", 0);
  o.vb = number(p, "vb", 0);
  if (auto bw = p.find("bw"); bw != p.end())
    o.bw = bw->is_boolean() ? bw->get<bool>() : bw->is_number() && bw->get<double>() != 0;
  // The contains test is needed: reading an absent key of a const JSON object with [] is not
  // allowed.
  o.ssc = hexColour(p.contains("ssc") ? p["ssc"] : json(), kShadowTone);
  o.hsc = hexColour(p.contains("hsc") ? p["hsc"] : json(), kHighlightTone);
  // The fallback above hides whether a colour was given, so that is kept apart; olderColour treats
  // a missing tone colour differently from the default one.
  o.hasSsc = isHex(p.contains("ssc") ? p["ssc"] : json());
  o.hasHsc = isHex(p.contains("hsc") ? p["hsc"] : json());
  o.ssDir = direction(o.ssc);
  o.hsDir = direction(o.hsc);
  o.ssa = number(p, "ssa", 0);
  o.hsa = number(p, "hsa", 0);
  o.gr = number(p, "gr", 0);
  o.gs = number(p, "gs", 1);
  // Tells a given 0.35 from the default 0.35.
  o.hasGc = p.contains("gc") && p["gc"].is_number();
  o.gc = number(p, "gc", 0.35);
  o.ha = number(p, "ha", 0);
  o.bl = number(p, "bl", 0);
  o.vg = number(p, "vg", 0);
  if (auto mx = p.find("mx"); mx != p.end() && numbers(*mx, 9)) {
    o.hasMx = true;
    for (size_t i = 0; i < 9; ++i) o.mx[i] = (*mx)[i].get<double>();
  }
  // A misshapen band is skipped and the others keep their order.
  if (auto hx = p.find("hx"); hx != p.end() && hx->is_array())
    for (const json& band : *hx)
      if (numbers(band, 4)) o.hx.push_back({band[0].get<double>(), band[1].get<double>(), band[2].get<double>(), band[3].get<double>()});
  // One valid triple is enough to set hasCurves; the others then keep their neutral values from
  // LookParams.
  triple(p, "bk", o.bk, o.hasCurves);
  triple(p, "md", o.md, o.hasCurves);
  triple(p, "wh", o.wh, o.hasCurves);
  // This flag is dropped on purpose: cx only feeds the curve exponents below and must not switch
  // the bk, md and wh step on.
  bool cx = false;
  triple(p, "cx", o.cx, cx);
  o.dsh = number(p, "dsh", 0.25);
  o.dhl = number(p, "dhl", 0.35);
  // One unit of ex doubles the light: 1 gives 2, -1 gives 0.5.
  const double k = std::exp2(o.ex);
  // Exponentials keep the gains above 0 and give 1 at neutral. With tm = 1 alone, red gets about
  // 1.52, green 1.04 and blue 0.61.
  o.gain = {k * std::exp(0.42 * o.tm + 0.08 * o.tn), k * std::exp(0.04 * o.tm - 0.22 * o.tn),
            k * std::exp(-0.5 * o.tm + 0.08 * o.tn)};
  // Needs cx, so it follows the triples. All zero gives exponent 1; ct = 0.5 gives about 1.82.
  for (size_t i = 0; i < 3; ++i) o.curve[i] = std::exp(1.2 * (o.ct + o.cx[i]));
  return o;
}

}  // namespace qf::looks
