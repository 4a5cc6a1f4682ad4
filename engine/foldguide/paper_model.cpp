/*
 * Builds the panels and hinges of one fold variant and finds the hinges that a selector or a cut
 * refers to. Text keys such as x1@0 tie the two halves together: paperModel writes them, while
 * select and cutHinges spell them again for hingeIndex to look up, so their format has to change
 * in all these places at once. Grid panels are stored row by row, at index r * C + c, and a spine
 * strip comes after them.
 */
#include "engine/foldguide/paper_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qf::foldguide {
namespace {

constexpr double kThicknessMm = 0.15;

bool digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Callers check the text with digits() first, since atoi turns text that is no number into 0.
int number(std::string_view s) { return std::atoi(std::string(s).c_str()); }

}  // namespace

std::array<Vec3, 4> PaperModel::corners(int panel) const {
  const Panel& p = panels.at(static_cast<size_t>(panel));
  double x0 = p.c + p.f0, x1 = p.c + p.f1, top = -p.r * hp, bottom = -(p.r + 1) * hp;
  return {{{x0, bottom, 0}, {x1, bottom, 0}, {x1, top, 0}, {x0, top, 0}}};
}

int PaperModel::hingeIndex(std::string_view key) const {
  for (size_t i = 0; i < hinges.size(); ++i)
    if (hinges[i].key == key) return static_cast<int>(i);
  return -1;
}

std::vector<int> PaperModel::select(std::string_view sel) const {
  // Exact keys go first, which is how sp and j are found although they do not fit the line pattern
  // below.
  int exact = hingeIndex(sel);
  if (exact >= 0) return {exact};
  std::vector<int> out;
  if (sel.size() < 2 || (sel[0] != 'x' && sel[0] != 'y')) return out;
  std::string_view rest = sel.substr(1);
  size_t at = rest.find('@');
  std::string_view line = rest.substr(0, at);
  if (!digits(line)) return out;
  // Without a span the upper end is just a large number, and the loop below stops at the longer
  // side of the grid.
  int from = 0, to = 1 << 20;
  if (at != std::string_view::npos) {
    std::string_view span = rest.substr(at + 1);
    size_t dash = span.find('-');
    std::string_view a = span.substr(0, dash);
    if (!digits(a)) return out;
    from = number(a);
    to = from + 1;
    if (dash != std::string_view::npos) {
      if (!digits(span.substr(dash + 1))) return out;
      to = number(span.substr(dash + 1));
    }
  }
  // The span's end is left out: x2@0-2 looks up x2@0 and x2@1. Positions without a hinge are
  // passed over.
  for (int i = from; i < to && i < std::max(C, R); ++i) {
    int k = hingeIndex(std::string(1, sel[0]) + std::string(line) + "@" + std::to_string(i));
    if (k >= 0) out.push_back(k);
  }
  return out;
}

std::vector<int> PaperModel::cutHinges(const model::Cut& cut) const {
  std::vector<int> out;
  auto add = [&](const std::string& key) {
    int k = hingeIndex(key);
    if (k >= 0) out.push_back(k);
  };
  if (cut.y1 == cut.y2) {
    int lo = static_cast<int>(std::floor(std::min(cut.x1, cut.x2))),
        hi = static_cast<int>(std::ceil(std::max(cut.x1, cut.x2)));
    for (int c = lo; c < hi; ++c) add("y" + std::to_string(static_cast<int>(cut.y1)) + "@" + std::to_string(c));
  } else if (cut.x1 == cut.x2) {
    int lo = static_cast<int>(std::floor(std::min(cut.y1, cut.y2))),
        hi = static_cast<int>(std::ceil(std::max(cut.y1, cut.y2)));
    for (int r = lo; r < hi; ++r) add("x" + std::to_string(static_cast<int>(cut.x1)) + "@" + std::to_string(r));
  }
  return out;
}

PaperModel paperModel(const model::Fold& fold, int vi, double aspect, double paperWidthMm, double spineMm) {
  const model::Variant& v = fold.v.at(static_cast<size_t>(vi));
  PaperModel m;
  m.C = v.c;
  m.R = v.r;
  m.hp = aspect * v.c / v.r;
  // A sheet 297 mm wide in 4 columns has panels of 74.25 mm, so the thickness comes to about 0.002
  // panel widths.
  m.tk = kThicknessMm / (paperWidthMm / v.c);
  bool twoSided = v.s.size() > 1;
  for (int r = 0; r < v.r; ++r)
    for (int c = 0; c < v.c; ++c) {
      Panel p;
      p.c = c;
      p.r = r;
      p.cell = r * v.c + c;
      const model::Cell& f = v.s[0].cells.at(static_cast<size_t>(p.cell));
      p.front = {f.label, f.turn};
      if (twoSided) {
        // The second side's cells are listed as seen from behind, so with 4 columns the panel in
        // column 0 has cell column 3 at its back.
        const model::Cell& b = v.s[1].cells.at(static_cast<size_t>(r * v.c + (v.c - 1 - c)));
        p.back = {b.label, b.turn};
      }
      m.panels.push_back(p);
    }
  int back = -1;
  if (model::hasSpineStrip(v, 0)) {
    back = (v.r - 1) * v.c;
    // The strip takes at most 0.3 of the panel. With 4 mm on a panel of 74.25 mm it takes about
    // 0.054, and the back cover keeps the rest.
    double spw = std::min(0.3, spineMm / (paperWidthMm / v.c));
    Panel strip = m.panels[static_cast<size_t>(back)];
    strip.front = {};
    strip.back = {};
    strip.spine = true;
    strip.cell = -1;
    strip.f0 = 1 - spw;
    m.panels[static_cast<size_t>(back)].f1 = 1 - spw;
    m.panels.push_back(strip);
  }
  int stripIndex = static_cast<int>(m.panels.size()) - 1;
  auto at = [&](int c, int r) { return r * v.c + c; };
  for (int r = 0; r < v.r; ++r)
    for (int c = 1; c < v.c; ++c) {
      int a = at(c - 1, r);
      // The strip lies between the back cover and the next column, so that column hangs on the
      // strip, and sp joins the strip to the cover. Without a strip, back is -1 and matches no
      // panel.
      if (a == back) a = stripIndex;
      m.hinges.push_back({"x" + std::to_string(c) + "@" + std::to_string(r), a, at(c, r),
                          {static_cast<double>(c), -r * m.hp, 0}, {0, -1, 0}});
    }
  if (back >= 0)
    m.hinges.push_back({"sp", back, stripIndex, {m.panels[static_cast<size_t>(back)].f1, -(v.r - 1) * m.hp, 0},
                        {0, -1, 0}});
  for (int r = 1; r < v.r; ++r)
    for (int c = 0; c < v.c; ++c)
      m.hinges.push_back({"y" + std::to_string(r) + "@" + std::to_string(c), at(c, r - 1), at(c, r),
                          {static_cast<double>(c), -r * m.hp, 0}, {-1, 0, 0}});
  // Joins the last panel of the top row to the first of the second row. These do not touch on the
  // flat sheet, so live() ignores the hinge until it has been slid.
  if (fold.id == "concertina" && v.r == 2)
    m.hinges.push_back({"j", at(v.c - 1, 0), at(0, 1), {static_cast<double>(v.c), 0, 0}, {0, -1, 0}});
  return m;
}

}  // namespace qf::foldguide
