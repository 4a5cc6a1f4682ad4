/*
 * Holds the tables and checks through which values sent by the page reach a sheet or its spine.
 * `setSpineField` looks a key up in `spineFields`, checks the value by the field's kind, then
 * writes it through a pointer from `numberOf` or `textOf`, or straight to a flag or the weight.
 * The table and those two lookups must agree, since the pointers are used without a null check.
 * Writing comes last, so a refused value leaves the spine as it was.
 */
#include "engine/editor/panel/page_panel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/fonts.h"

namespace qf::editor::panel {

using nlohmann::json;
using model::Spine;

// The step is not applied: 7.3 stays 7.3 even on a slider that moves by 0.5.
double clampTo(double v, const SliderRange& range) { return std::clamp(v, range.min, range.max); }

json rangeJson(const SliderRange& range) { return {{"min", range.min}, {"max", range.max}, {"step", range.step}}; }

void setPad(model::Sheet& sheet, double mm) { sheet.pad = clampTo(mm, padRange); }
void setCorners(model::Sheet& sheet, double mm) { sheet.rc = clampTo(mm, cornersRange); }

// Built on the first call and kept until the program ends, so pointers from `findSpineField` stay
// valid. A new Number key also needs a line in `numberOf`, and a new string key one in `textOf`.
const std::vector<SpineField>& spineFields() {
  using K = SpineKind;
  static const std::vector<SpineField> fields = {
      {"on", K::Flag, {}, {}},
      {"w", K::Number, {3, 40, 0.5}, {}},
      {"col", K::Colour, {}, {}},
      {"pat", K::Choice, {}, {"none", "stripes", "diagonal", "dots", "checks", "grid"}},
      {"pc", K::Colour, {}, {}},
      {"ps", K::Number, {1, 12, 0.5}, {}},
      {"t", K::Text, {}, {}},
      {"font", K::Font, {}, {}},
      {"wt", K::Weight, {}, {}},
      {"tc", K::Colour, {}, {}},
      {"fs", K::Number, {2, 30, 0.5}, {}},
      {"mode", K::Choice, {}, {"cw", "ccw", "down"}},
      {"px", K::Number, {-20, 20, 0.5}, {}},
      {"pos", K::Number, {-50, 50, 1}, {}},
      {"sn", K::Choice, {}, {"mid"}},
      {"sh", K::Flag, {}, {}},
      {"sc", K::Colour, {}, {}},
      {"sa", K::Number, {0, 1, 0.05}, {}},
      {"sb", K::Number, {0, 10, 0.5}, {}},
      {"sd", K::Number, {0, 8, 0.25}, {}},
      {"sg", K::Number, {0, 360, 5}, {}},
  };
  return fields;
}

const SpineField* findSpineField(std::string_view key) {
  for (const SpineField& f : spineFields())
    if (key == f.key) return &f;
  return nullptr;
}

const std::vector<int>& fontWeights() {
  static const std::vector<int> weights = {100, 300, 400, 600, 700};
  return weights;
}

// The cast to unsigned char matters, as `isxdigit` is undefined for negative values, which bytes
// above 127 can give as plain char. Upper and lower case both pass.
bool isColour(std::string_view s) {
  if (s.size() != 7 || s[0] != '#') return false;
  return std::all_of(s.begin() + 1, s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

Error badValue(std::string_view key) { return Error(tx("Not a value for {0}.", {key})); }

// Compared as a double, so 400.0 is taken as 400 while 400.5 is refused rather than cut down to
// 400.
int weightValue(const json& value, std::string_view key) {
  if (!value.is_number()) throw badValue(key);
  double w = value.get<double>();
  const auto& ws = fontWeights();
  auto it = std::find_if(ws.begin(), ws.end(), [w](int x) { return x == w; });
  if (it == ws.end()) throw badValue(key);
  return *it;
}

namespace {

// The pointer leads into `s` itself, so it is good only as long as `s` is.
double* numberOf(Spine& s, std::string_view key) {
  if (key == "w") return &s.w;
  if (key == "ps") return &s.ps;
  if (key == "fs") return &s.fs;
  if (key == "px") return &s.px;
  if (key == "pos") return &s.pos;
  if (key == "sa") return &s.sa;
  if (key == "sb") return &s.sb;
  if (key == "sd") return &s.sd;
  if (key == "sg") return &s.sg;
  return nullptr;
}

std::string* textOf(Spine& s, std::string_view key) {
  if (key == "col") return &s.col;
  if (key == "pc") return &s.pc;
  if (key == "tc") return &s.tc;
  if (key == "sc") return &s.sc;
  if (key == "pat") return &s.pat;
  if (key == "mode") return &s.mode;
  if (key == "sn") return &s.sn;
  if (key == "t") return &s.t;
  if (key == "font") return &s.font;
  return nullptr;
}

}  // namespace

// Number, Flag and Weight finish in the first switch; the kinds held as strings go on to the
// second.
void setSpineField(Spine& spine, std::string_view key, const json& value) {
  const SpineField* field = findSpineField(key);
  if (!field) throw Error(tx("Unknown spine setting: {0}", {key}));
  switch (field->kind) {
    case SpineKind::Number: {
      // NaN has to be stopped here, since `clampTo` would hand it back unchanged; infinity is
      // refused too, not brought to an end of the range.
      if (!value.is_number() || !std::isfinite(value.get<double>())) throw badValue(key);
      *numberOf(spine, key) = clampTo(value.get<double>(), field->range);
      return;
    }
    case SpineKind::Flag: {
      // The table has two flags, so whatever is not "on" is "sh"; a third flag would need its own
      // branch.
      if (!value.is_boolean()) throw badValue(key);
      (key == "on" ? spine.on : spine.sh) = value.get<bool>();
      return;
    }
    case SpineKind::Weight:
      spine.wt = weightValue(value, key);
      return;
    default:
      break;
  }
  // Colour, Choice, Text and Font remain. Text has no further check, so an empty string is
  // accepted.
  if (!value.is_string()) throw badValue(key);
  const std::string text = value.get<std::string>();
  switch (field->kind) {
    case SpineKind::Colour:
      if (!isColour(text)) throw badValue(key);
      break;
    case SpineKind::Choice:
      if (std::find(field->choices.begin(), field->choices.end(), text) == field->choices.end()) throw badValue(key);
      break;
    case SpineKind::Font:
      if (!model::findFont(text)) throw badValue(key);
      break;
    default:
      break;
  }
  *textOf(spine, key) = text;
}

// Starts as an object so that it would be {} and not null without number fields. "w", for
// instance, gives min 3, max 40, step 0.5.
json spineRanges() {
  json out = json::object();
  for (const SpineField& f : spineFields())
    if (f.kind == SpineKind::Number) out[f.key] = rangeJson(f.range);
  return out;
}

}  // namespace qf::editor::panel
