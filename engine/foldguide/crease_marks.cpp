#include "engine/foldguide/crease_marks.h"

#include <algorithm>

namespace qf::foldguide {
namespace {

struct Edge {
  double x1, y1, x2, y2;
};

// The hinge's edge on one of its panels' front tiles, running the way the
// grid counts (down a column line, along a row line): the parent's right or
// bottom edge, the child's left or top edge.
Edge hingeEdge(const PaperModel& m, const Hinge& h, int panel) {
  const Panel& p = m.panels[static_cast<size_t>(panel)];
  bool parent = panel == h.a;
  if (h.dir.y != 0) {
    double x = parent ? p.f1 : p.f0;
    return {x, 0, x, 1};
  }
  double y = parent ? 1 : 0;
  return {p.f0, y, p.f1, y};
}

// Both faces of both panels: the back tile shows the panel from behind, so
// left and right trade places and a valley becomes a mountain.
void onFaces(const PaperModel& m, const Hinge& h, Edge e0, MarkStyle front, double width, std::vector<TileMark>& out) {
  for (int panel : {h.a, h.b}) {
    Edge whole = hingeEdge(m, h, panel);
    // e0 is the part of the edge drawn, as fractions 0 … 1 along it.
    Edge e{whole.x1 + (whole.x2 - whole.x1) * e0.x1, whole.y1 + (whole.y2 - whole.y1) * e0.x1,
           whole.x1 + (whole.x2 - whole.x1) * e0.x2, whole.y1 + (whole.y2 - whole.y1) * e0.x2};
    MarkStyle back = front == MarkStyle::Valley ? MarkStyle::Mountain
                     : front == MarkStyle::Mountain ? MarkStyle::Valley
                                                    : front;
    out.push_back({2 * panel, e.x1, e.y1, e.x2, e.y2, front, width});
    out.push_back({2 * panel + 1, 1 - e.x1, e.y1, 1 - e.x2, e.y2, back, width});
  }
}

constexpr double kCutWidth = 7;

}  // namespace

const char* markStyleName(MarkStyle s) {
  switch (s) {
    case MarkStyle::Valley: return "valley";
    case MarkStyle::Mountain: return "mountain";
    case MarkStyle::Cut: return "cut";
    case MarkStyle::Flat: break;
  }
  return "flat";
}

std::vector<TileMark> creaseMarks(const FoldMotion& m, int k, double u) {
  const PaperModel& pm = m.model();
  k = std::clamp(k, 0, m.steps() - 1);
  u = std::clamp(u, 0.0, 1.0);
  const FoldState& s0 = m.states()[static_cast<size_t>(k)];
  const FoldState& s1 = m.states()[static_cast<size_t>(k) + 1];
  std::vector<TileMark> out;
  // A line cut in the step before stays drawn, whole, through this one.
  std::vector<bool> cutJustBefore(pm.hinges.size(), false);
  if (k > 0)
    for (const model::Cut& cut : m.script().steps[static_cast<size_t>(k) - 1].cut)
      for (int h : pm.cutHinges(cut)) cutJustBefore[static_cast<size_t>(h)] = true;
  for (size_t i = 0; i < pm.hinges.size(); ++i) {
    if (!live(pm, s0, static_cast<int>(i))) {
      if (cutJustBefore[i]) onFaces(pm, pm.hinges[i], {0, 0, 1, 0}, MarkStyle::Cut, kCutWidth, out);
      continue;
    }
    const HingeState& a = s0.h[i];
    const HingeState& b = s1.h[i];
    bool moving = a.angle != b.angle;
    // Unfolding shows the fold it undoes.
    double angle = b.angle != 0 ? b.angle : a.angle;
    if (angle == 0 && !moving)
      onFaces(pm, pm.hinges[i], {0, 0, 1, 0}, MarkStyle::Flat, 2, out);
    else
      onFaces(pm, pm.hinges[i], {0, 0, 1, 0}, angle < 0 ? MarkStyle::Mountain : MarkStyle::Valley, moving ? 5 : 2.5,
              out);
  }
  for (const model::Cut& cut : m.script().steps[static_cast<size_t>(k)].cut) {
    std::vector<int> hinges = pm.cutHinges(cut);
    bool backwards = cut.y1 == cut.y2 ? cut.x2 < cut.x1 : cut.y2 < cut.y1;
    if (backwards) std::reverse(hinges.begin(), hinges.end());
    double n = static_cast<double>(hinges.size());
    for (size_t i = 0; i < hinges.size(); ++i) {
      double shown = std::clamp(u * n - static_cast<double>(i), 0.0, 1.0);
      if (shown <= 0) break;
      Edge part = backwards ? Edge{1, 0, 1 - shown, 0} : Edge{0, 0, shown, 0};
      onFaces(pm, pm.hinges[static_cast<size_t>(hinges[i])], part, MarkStyle::Cut, kCutWidth, out);
    }
  }
  return out;
}

}  // namespace qf::foldguide
