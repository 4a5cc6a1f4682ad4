/*
 * Ranks the labels of a sheet's cells to put its pages in order, and carries content between
 * pages. A Page holds indices, so the functions look up its sheet and side again on each call, and
 * at() throws when one of those is out of range. takePage copies a page's content with its texts
 * in upright page coordinates; putPage turns them back using the target panel's own turn.
 * swapPages is built from the two, and nothing is kept between calls.
 */
#include "engine/model/reading_order.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/model/geometry.h"
#include "engine/model/split_frames.h"

namespace qf::model {

double pgRank(std::string_view label) {
  // Digits alone count as a number: "14" ranks 14 and "007" ranks 7, while "1a" goes on to the
  // table and ends at 5000. The check for empty is needed because all_of answers true for an empty
  // label.
  if (!label.empty() && std::all_of(label.begin(), label.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::strtod(std::string(label).c_str(), nullptr);
  struct Named {
    std::string_view label;
    double rank;
  };
  static const Named table[] = {
      {"Front", 0},    {"Cover", 0},    {"Cover L", 0}, {"Cover R", 0.5},  {"In L", 1},   {"Door L", 1},
      {"L out", 1},    {"In R", 2},     {"Inside L", 2}, {"L in", 2},      {"Inside R", 3}, {"Ctr L", 3},
      {"Door R", 4},   {"Ctr R", 4},    {"R in", 5},    {"R out", 6},      {"Back", 10000},
  };
  for (const Named& n : table)
    if (n.label == label) return n.rank;
  return 5000;
}

double variantRank(const Variant& v, std::string_view label) {
  // The first entry with this label wins over the general table, so a variant can give a familiar
  // label another place.
  for (const auto& [l, rank] : v.ranks)
    if (l == label) return rank;
  return pgRank(label);
}

std::vector<Page> sheetPages(const Sheet& sheet, int z) {
  const Variant& v = sheetVariant(sheet);
  std::vector<Page> out;
  for (size_t si = 0; si < v.s.size(); ++si) {
    const auto& cells = v.s[si].cells;
    for (size_t i = 0; i < cells.size(); ++i)
      out.push_back({z, static_cast<int>(si), static_cast<int>(i), cells[i].label, variantRank(v, cells[i].label), 0});
  }
  // Equal ranks fall back to side and then cell index, so two cells that are both labelled "Back"
  // still read in a fixed order.
  std::stable_sort(out.begin(), out.end(), [](const Page& a, const Page& b) {
    if (a.r != b.r) return a.r < b.r;
    if (a.si != b.si) return a.si < b.si;
    return a.i < b.i;
  });
  for (size_t k = 0; k < out.size(); ++k) out[k].n = static_cast<int>(k) + 1;
  return out;
}

std::vector<Page> zinePages(const Zine& zine) {
  std::vector<Page> out;
  for (size_t z = 0; z < zine.sheets.size(); ++z) {
    auto pages = sheetPages(zine.sheets[z], static_cast<int>(z));
    out.insert(out.end(), pages.begin(), pages.end());
  }
  // Each sheet's pages arrive numbered from 1, so they are numbered again across the whole zine.
  for (size_t k = 0; k < out.size(); ++k) out[k].n = static_cast<int>(k) + 1;
  return out;
}

namespace {

const Sheet& sheetOf(const Zine& zine, const Page& p) { return zine.sheets.at(static_cast<size_t>(p.z)); }
Sheet& sheetOf(Zine& zine, const Page& p) { return zine.sheets.at(static_cast<size_t>(p.z)); }
const SheetSide& sideOf(const Zine& zine, const Page& p) {
  return sheetOf(zine, p).sides.at(static_cast<size_t>(p.si));
}
SheetSide& sideOf(Zine& zine, const Page& p) { return sheetOf(zine, p).sides.at(static_cast<size_t>(p.si)); }

// fmod keeps the sign of its input, so -90 comes out as -90 and becomes 270. A tiny negative angle
// can round to exactly 360 when 360 is added; the last line turns that into 0.
double normalised360(double a) {
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360.0;
  return r == 360.0 ? 0.0 : r;
}

}  // namespace

int pageTurn(const Zine& zine, const Page& p) { return panelTurn(sheetOf(zine, p), p.si, p.i); }

std::vector<int> pageTexts(const Zine& zine, const Page& p) {
  const Variant& v = sheetVariant(sheetOf(zine, p));
  const SheetSide& side = sideOf(zine, p);
  std::vector<int> out;
  for (size_t k = 0; k < side.texts.size(); ++k)
    if (cellAtFraction(v, side.texts[k].x, side.texts[k].y) == p.i) out.push_back(static_cast<int>(k));
  return out;
}

PageContent takePage(const Zine& zine, const Page& p) {
  const Sheet& sheet = sheetOf(zine, p);
  const Variant& v = sheetVariant(sheet);
  const SheetSide& side = sideOf(zine, p);
  double turn = pageTurn(zine, p);
  PageContent c;
  c.frame = side.frames.at(static_cast<size_t>(p.i));
  if (auto it = side.ink.find(p.i); it != side.ink.end()) c.ink = it->second;
  for (int k : pageTexts(zine, p)) {
    Text t = side.texts[static_cast<size_t>(k)];
    PagePoint up = toPg(v, p.i, turn, t.x, t.y);
    t.x = up.x;
    t.y = up.y;
    // The angle may be negative here, as with 0 on a page turned by 180; putPage brings the sum
    // back into 0 to below 360.
    t.rot -= turn;
    c.texts.push_back(std::move(t));
    c.textIndex.push_back(k);
  }
  return c;
}

void putPage(Zine& zine, const Page& p, const PageContent& content, bool keepTexts) {
  Sheet& sheet = sheetOf(zine, p);
  const Variant& v = sheetVariant(sheet);
  SheetSide& side = sideOf(zine, p);
  double turn = panelTurn(sheet, p.si, p.i);
  side.frames.at(static_cast<size_t>(p.i)) = content.frame;
  if (content.ink)
    side.ink[p.i] = *content.ink;
  else
    side.ink.erase(p.i);
  for (size_t k = 0; k < content.texts.size(); ++k) {
    Text t = content.texts[k];
    PagePoint s = fromPg(v, p.i, turn, t.x, t.y);
    t.x = s.x;
    t.y = s.y;
    t.rot = normalised360(t.rot + turn);
    // A text without a recorded index, or with one past the end of the list, is appended even when
    // keepTexts is set.
    size_t at = k < content.textIndex.size() ? static_cast<size_t>(content.textIndex[k]) : side.texts.size();
    if (keepTexts && at < side.texts.size())
      side.texts[at] = std::move(t);
    else
      side.texts.push_back(std::move(t));
  }
}

void swapPages(Zine& zine, const Page& a, const Page& b) {
  // Both pages are copied before either is written, or the second copy would pick up content just
  // put down.
  PageContent ca = takePage(zine, a), cb = takePage(zine, b);
  bool sameSide = a.z == b.z && a.si == b.si;
  if (!sameSide) {
    auto drop = [&](const Page& p, const PageContent& c) {
      auto& texts = sideOf(zine, p).texts;
      std::vector<int> idx = c.textIndex;
      // Erasing from the highest index down keeps the remaining ones valid: for 0 and 2, erasing 0
      // first would move the other text to 1.
      std::sort(idx.rbegin(), idx.rend());
      for (int k : idx) texts.erase(texts.begin() + k);
    };
    drop(a, ca);
    drop(b, cb);
  }
  // On one side nothing was erased, so each text overwrites its own slot and the list keeps its
  // length and order.
  putPage(zine, a, cb, sameSide);
  putPage(zine, b, ca, sameSide);
}

bool pageUsed(const Zine& zine, const Page& p) {
  const SheetSide& side = sideOf(zine, p);
  if (frHasPhoto(side.frames.at(static_cast<size_t>(p.i)))) return true;
  if (!pageTexts(zine, p).empty()) return true;
  auto it = side.ink.find(p.i);
  return it != side.ink.end() && (!it->second.l.empty() || (it->second.m && !it->second.m->empty()));
}

}  // namespace qf::model
