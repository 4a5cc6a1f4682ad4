/*
 * Brings looks into their normal form, picks spine colours and builds empty sheets from the fold
 * catalogue. Sheets refer to their fold by id and variant index, and sheetVariant resolves that
 * pair, so blankSheet and hasSpine throw its error for an unknown one. The functions return new
 * values or references and leave their arguments unchanged.
 */
#include "engine/model/zine.h"

#include <cstdlib>

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/papers.h"

namespace qf::model {

using nlohmann::json;

namespace {

// 0 … 1 from "#RRGGBB"; nothing for any other form.
bool hexRgb(const std::string& c, double rgb[3]) {
  if (c.size() != 7 || c[0] != '#') return false;
  for (int i = 0; i < 3; ++i) {
    char part[3] = {c[static_cast<size_t>(1 + 2 * i)], c[static_cast<size_t>(2 + 2 * i)], 0};
    char* end = nullptr;
    long v = std::strtol(part, &end, 16);
    // Both characters must be used up: "1G" stops after one and is refused.
    if (end != part + 2) return false;
    rgb[i] = static_cast<double>(v) / 255.0;
  }
  return true;
}

}  // namespace

Look fxClean(const json& fx) {
  if (!fx.is_object()) return nullptr;
  auto st = fx.find("st");
  if (st == fx.end() || !st->is_array() || st->empty()) return nullptr;
  json out = json::object();
  auto on = fx.find("on");
  // Only an explicit false switches the look off; a missing or non-boolean `on` counts as true.
  out["on"] = !(on != fx.end() && on->is_boolean() && !on->get<bool>());
  auto m = fx.find("m");
  out["m"] = (m != fx.end() && *m == "some") ? "some" : "all";
  auto ex = fx.find("ex");
  out["ex"] = (ex != fx.end() && ex->is_array()) ? *ex : json::array();
  json entries = json::array();
  for (const json& e : *st) {
    // Entries that are not objects are left out, and the fields copied below drop any unknown
    // keys.
    if (!e.is_object()) continue;
    json c = json::object();
    if (auto id = e.find("id"); id != e.end() && !id->is_null()) c["id"] = *id;
    if (auto n = e.find("n"); n != e.end() && !n->is_null()) c["n"] = *n;
    if (auto a = e.find("a"); a != e.end()) {
      if (a->is_number()) {
        c["a"] = *a;
      } else if (a->is_string()) {
        // A strength written as text ("0.5"): read without the locale.
        json v = json::parse(a->get<std::string>(), nullptr, false);
        // Parsing runs without exceptions, so text such as "abc" gives a value that is no number
        // and the entry goes without `a`.
        if (v.is_number()) c["a"] = v;
      } else if (a->is_boolean()) {
        c["a"] = a->get<bool>() ? 1 : 0;
      }
    }
    if (auto p = e.find("p"); p != e.end() && !p->is_null()) c["p"] = *p;
    entries.push_back(std::move(c));
  }
  out["st"] = std::move(entries);
  return out;
}

const std::vector<std::string>& spineInks() {
  static const std::vector<std::string> inks = {"#F2B632", "#E5472F", "#2F9E8F", "#1E1A16", "#3255A4", "#FF48B0",
                                                "#765BA7", "#00A95C", "#FF6C2F", "#0078BF", "#914E72", "#FFE800"};
  return inks;
}

Spine freshSpine(double pick, const std::string& font) {
  const auto& inks = spineInks();
  auto i = static_cast<size_t>(pick * static_cast<double>(inks.size()));
  // A pick of exactly 1 would index one past the end, so it falls back to the last ink.
  if (i >= inks.size()) i = inks.size() - 1;
  Spine s;
  s.col = inks[i];
  double rgb[3] = {0, 0, 0};
  hexRgb(s.col, rgb);
  double luma = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
  // Yellow "#F2B632" has a luma of about 0.73 and gets dark text; "#1E1A16" has about 0.1 and gets
  // light text.
  s.tc = luma < 0.5 ? "#FBF3E4" : "#1E1A16";
  s.font = font;
  return s;
}

const Variant& sheetVariant(const Sheet& sheet) {
  const Fold* fold = findFold(sheet.f);
  // Both the fold and the index range are checked before indexing, as either may come from a
  // document that the catalogue does not match.
  if (!fold || sheet.vi < 0 || sheet.vi >= static_cast<int>(fold->v.size()))
    throw Error(tx("unknown fold type ") + sheet.f);
  return fold->v[static_cast<size_t>(sheet.vi)];
}

bool hasSpine(const Sheet& sheet) {
  const Variant& v = sheetVariant(sheet);
  for (size_t i = 0; i < v.s.size(); ++i)
    if (hasSpineStrip(v, static_cast<int>(i))) return true;
  return false;
}

Sheet blankSheet(const std::string& name, const std::string& fold, int vi, const std::string& paper, char o,
                 double pad, double rc) {
  Sheet s;
  s.name = name;
  s.f = fold;
  s.vi = vi;
  s.p = paper;
  // Any letter but 'l' becomes 'p', and the size below is looked up with this corrected value.
  s.o = o == 'l' ? 'l' : 'p';
  SheetSize size = sheetSize(paper, s.o);
  s.pw = size.w;
  s.ph = size.h;
  s.pad = pad;
  s.rc = rc;
  const Variant& v = sheetVariant(s);
  for (const Side& side : v.s) {
    SheetSide out;
    // Default frames are empty, and their number must match the side's cells because frames are
    // found by cell position.
    out.frames.resize(side.cells.size());
    s.sides.push_back(std::move(out));
  }
  return s;
}

Sheet emptyLike(const Sheet& like, const std::string& name) {
  Sheet s = blankSheet(name, like.f, like.vi, like.p, like.o, like.pad, like.rc);
  // Overwrites the catalogue size, since the model sheet may have been laid out with other
  // measures.
  s.pw = like.pw;
  s.ph = like.ph;
  s.spine = like.spine;
  return s;
}

int findPhoto(const Zine& zine, const std::string& id) {
  // With duplicate ids the first entry wins.
  for (size_t i = 0; i < zine.bank.size(); ++i)
    if (zine.bank[i].id == id) return static_cast<int>(i);
  return -1;
}

}  // namespace qf::model
