/*
 * Holds the rules for editing and showing a text. `setTextField` finds the key in `textFields`,
 * checks the value by its kind and stores it; switching the box or shadow on first fills in what
 * it lacks. `textValues` reads the same fields back, putting defaults in place of unset ones
 * without storing them. Those defaults repeat the ones in `fillBox` and `fillShadow`, so the two
 * sides must change together or the panel's values would jump when a box or shadow is switched on.
 */
#include "engine/editor/panel/text_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/error.h"
#include "engine/i18n/tx.h"

namespace qf::editor::panel {

using nlohmann::json;
using model::Text;

namespace {

// The number a field holds, set or not; nullptr for a field that is no number.
std::optional<double>* optionalNumber(Text& t, std::string_view key) {
  // "fs" and "rot" are missing because they are plain numbers, which `setTextField` sets itself.
  // Any other Number key in the table needs a line here, as the result is used there without a
  // null check.
  if (key == "ls") return &t.ls;
  if (key == "bga") return &t.bga;
  if (key == "bgp") return &t.bgp;
  if (key == "bgr") return &t.bgr;
  if (key == "sa") return &t.sa;
  if (key == "sg") return &t.sg;
  if (key == "sd") return &t.sd;
  if (key == "sb") return &t.sb;
  return nullptr;
}

}  // namespace

const std::vector<TextField>& textFields() {
  using K = TextKind;
  // Built once and kept, so pointers from `findTextField` stay valid.
  static const std::vector<TextField> fields = {
      {"t", K::Text, {}},
      {"font", K::Font, {}},
      {"w", K::Weight, {}},
      {"fs", K::Number, {3, 80, 0.5}},
      {"ls", K::Number, {-10, 50, 1}},
      {"rot", K::Number, {-180, 180, 1}},
      {"col", K::Colour, {}},
      {"bg", K::Flag, {}},
      {"bgc", K::Colour, {}},
      {"bga", K::Number, {0, 1, 0.01}},
      {"bgp", K::Number, {0, 15, 0.5}},
      {"bgr", K::Number, {0, 15, 0.5}},
      {"on", K::Flag, {}},
      {"sc", K::Colour, {}},
      {"sa", K::Number, {0, 1, 0.01}},
      {"sg", K::Number, {0, 360, 1}},
      {"sd", K::Number, {0, 20, 0.1}},
      {"sb", K::Number, {0, 20, 0.1}},
  };
  return fields;
}

const TextField* findTextField(std::string_view key) {
  for (const TextField& f : textFields())
    if (key == f.key) return &f;
  return nullptr;
}

std::string boxColourFor(std::string_view textColour) {
  // A text colour that is not #RRGGBB counts as the dark ink, which leads to a white box.
  std::string_view c = isColour(textColour) ? textColour : std::string_view("#1E1A16");
  auto channel = [&](size_t at) {
    // `strtol` needs a terminated string, which a piece of a string_view is not, hence the copy.
    return static_cast<double>(std::strtol(std::string(c.substr(at, 2)).c_str(), nullptr, 16));
  };
  // The weights add up to 1, so the result runs from 0 for black to 1 for white. #F2B632 is 242,
  // 182, 50 and gives about 0.73, so a dark box; #E5472F gives about 0.40, so a white one.
  double lum = (0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5)) / 255;
  return lum > 0.6 ? "#1E1A16" : "#FFFFFF";
}

// The colour is worked out once, from the text colour at this moment; a later change of `col`
// leaves a stored `bgc` as it is.
void fillBox(Text& t) {
  if (!t.bgc) t.bgc = boxColourFor(t.col);
  if (!t.bga) t.bga = 1;
  if (!t.bgp) t.bgp = 2;
  if (!t.bgr) t.bgr = 1.5;
}

void fillShadow(Text& t) {
  if (!t.sc) t.sc = kShadowColour;
  if (!t.sa) t.sa = kShadowOpacity;
  if (!t.sg) t.sg = kShadowAngle;
  if (!t.sd) t.sd = kShadowDistance;
  if (!t.sb) t.sb = kShadowFeather;
}

// The shadow's values are stored although it is off, so switching it on later finds nothing to
// fill. The box is not touched.
void newTextLook(Text& t, std::string colour) {
  t.t = tx("Hello");
  t.col = std::move(colour);
  t.on = false;
  fillShadow(t);
}

void setTextField(Text& t, std::string_view key, const json& value) {
  const TextField* field = findTextField(key);
  if (!field) throw Error(tx("Unknown text setting: {0}", {key}));
  switch (field->kind) {
    case TextKind::Number: {
      // NaN would pass through `clampTo` unchanged, so it is refused before that.
      if (!value.is_number() || !std::isfinite(value.get<double>())) throw badValue(key);
      double v = clampTo(value.get<double>(), field->range);
      if (key == "fs")
        t.fs = v;
      else if (key == "rot")
        t.rot = v;
      else
        *optionalNumber(t, key) = v;
      return;
    }
    case TextKind::Flag: {
      // The kind is checked before any filling, so a refused value cannot leave a half-filled box
      // behind.
      if (!value.is_boolean()) throw badValue(key);
      bool on = value.get<bool>();
      if (key == "bg") {
        if (on) fillBox(t);
        t.bg = on;
      } else {
        // "on" is the one flag left besides "bg".
        if (on) fillShadow(t);
        t.on = on;
      }
      return;
    }
    case TextKind::Weight:
      t.w = weightValue(value, key);
      return;
    default:
      break;
  }
  // Text, Font and Colour remain, all held as strings. Every check comes before the first
  // assignment, which keeps `t` whole on a refusal.
  if (!value.is_string()) throw badValue(key);
  std::string text = value.get<std::string>();
  if (field->kind == TextKind::Colour && !isColour(text)) throw badValue(key);
  // A face needs only a name that is not empty; it is not looked up here.
  if (field->kind == TextKind::Font && text.empty()) throw badValue(key);
  if (key == "t")
    t.t = std::move(text);
  else if (key == "font")
    t.font = std::move(text);
  else if (key == "col")
    t.col = std::move(text);
  else if (key == "bgc")
    t.bgc = std::move(text);
  else
    t.sc = std::move(text);
}

// While `bgc` is unset the box colour shown follows the text colour; once stored it no longer
// does.
json textValues(const Text& t) {
  return {{"t", t.t},
          {"font", t.font},
          {"w", t.w},
          {"fs", t.fs},
          {"ls", t.ls.value_or(0)},
          {"rot", t.rot},
          {"col", t.col},
          {"bg", t.bg.value_or(false)},
          {"bgc", t.bgc.value_or(boxColourFor(t.col))},
          {"bga", t.bga.value_or(1)},
          {"bgp", t.bgp.value_or(2)},
          {"bgr", t.bgr.value_or(1.5)},
          {"on", t.on.value_or(false)},
          {"sc", t.sc.value_or(kShadowColour)},
          {"sa", t.sa.value_or(kShadowOpacity)},
          {"sg", t.sg.value_or(kShadowAngle)},
          {"sd", t.sd.value_or(kShadowDistance)},
          {"sb", t.sb.value_or(kShadowFeather)}};
}

std::string textHeaderLine(std::string_view text) {
  // Without a line break `find` gives npos, and `substr` then keeps the whole text.
  std::string_view line = text.substr(0, text.find('\n'));
  // 28 characters, not bytes: stop before the 29th character's first byte.
  size_t chars = 0, at = 0;
  for (; at < line.size(); ++at) {
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx, so they are passed over
    // without counting.
    bool starts = (static_cast<unsigned char>(line[at]) & 0xC0) != 0x80;
    if (starts && ++chars > 28) break;
  }
  return std::string(line.substr(0, at));
}

// A `dir` of 0 steps back, as anything not above 0 does.
std::string stepFont(const std::string& current, const std::vector<std::string>& faces, int dir) {
  if (faces.empty()) return {};
  long n = static_cast<long>(faces.size());
  auto at = std::find(faces.begin(), faces.end(), current);
  long i;
  if (at == faces.end())
    i = dir > 0 ? 0 : n - 1;  // before the first: next is the first, previous wraps to the last
  else
    i = (at - faces.begin()) + (dir > 0 ? 1 : -1);
  // The remainder of a negative number is negative in C++, so n is added before the second one.
  // With three faces, going back from the first gives -1, then 2, the last; going on from the last
  // gives 3, then 0.
  return faces[static_cast<size_t>(((i % n) + n) % n)];
}

}  // namespace qf::editor::panel
