/*
 * Works out what a reader meets in the folded paper by placing the panels as rigid motions and
 * comparing their heights, centres and facing. foldedStack groups flat panels into layers and
 * layers into leaves, then finds the binding edge; openingOut walks the script's states backwards
 * and notes which labelled faces newly come into view; doneCaption samples the two outsides. All
 * three get centres and flatness from placed() and ask face() which side shows and how its label
 * is turned. Panels are referred to by their index in the model throughout.
 */
#include "engine/foldguide/folded_stack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/i18n/tx.h"
#include "engine/model/reading_order.h"
#include "engine/model/zine.h"

namespace qf::foldguide {
namespace {

constexpr double kMargin = 0.02;

struct Placed {
  Vec3 centre, normal;
  bool flat = false;
};

std::vector<Placed> placed(const FoldMotion& m, const std::vector<Rigid>& pose) {
  std::vector<Placed> out;
  for (size_t p = 0; p < pose.size(); ++p) {
    Vec3 c;
    for (Vec3 k : m.model().corners(static_cast<int>(p))) c = c + 0.25 * pose[p].apply(k);
    Vec3 n = pose[p].turn({0, 0, 1});
    // Flat means the normal is within about 26 degrees of vertical (the arc cosine of 0.9),
    // whether the front faces up or down.
    out.push_back({c, n, std::abs(n.z) > 0.9});
  }
  return out;
}

// The label's up direction as the reader sees the face: from above, or from
// below once turned over about the y axis (side bindings) or the x axis.
int seenTurn(const PaperModel& m, const Rigid& w, int panel, bool back, bool fromBelow, bool aboutX) {
  const Panel& p = m.panels[static_cast<size_t>(panel)];
  int t = back ? p.back.turn : p.front.turn;
  // A label printed at 180 degrees points down the panel's own y axis, other turns count as
  // pointing up it; the pose then carries that direction into the folded zine.
  Vec3 up = w.turn({0, t % 360 == 180 ? -1.0 : 1.0, 0});
  if (fromBelow) {
    if (aboutX)
      up.y = -up.y;
    else
      up.x = -up.x;
  }
  // With x as the first argument the angle runs clockwise from straight up: (1, 0) gives 90, (0,
  // -1) gives 180 and (-1, 0) gives -90, which the last line brings to 270. Rounding to quarter
  // turns absorbs small tilts.
  double deg = std::atan2(up.x, up.y) * 180 / std::numbers::pi;
  int q = static_cast<int>(std::lround(deg / 90)) * 90;
  return ((q % 360) + 360) % 360;
}

SeenFace face(const FoldMotion& m, const std::vector<Rigid>& pose, int panel, bool up, bool aboutX) {
  const Panel& p = m.model().panels[static_cast<size_t>(panel)];
  bool frontUp = pose[static_cast<size_t>(panel)].turn({0, 0, 1}).z > 0;
  // From above, a panel lying front up shows its front; from below the same panel shows its back,
  // so the test flips with `up`.
  bool back = up ? !frontUp : frontUp;
  const PanelFace& f = back ? p.back : p.front;
  return {panel, back, f.label, seenTurn(m.model(), pose[static_cast<size_t>(panel)], panel, back, !up, aboutX)};
}

bool covers(const FoldMotion& m, const Rigid& w, int panel, double x, double y, double z) {
  const Panel& p = m.model().panels[static_cast<size_t>(panel)];
  // The point is taken back to the sheet at rest, where the panel is a plain rectangle. For a
  // whole panel in column 1 that accepts x from 0.98 to 2.02. The resting z is not tested, so the
  // caller passes a height at which the panel really lies.
  Vec3 l = w.inverse().apply({x, y, z});
  double hp = m.model().hp;
  return l.x >= p.c + p.f0 - kMargin && l.x <= p.c + p.f1 + kMargin && l.y <= -p.r * hp + kMargin &&
         l.y >= -(p.r + 1) * hp - kMargin;
}

// Top (or bottom) flat panel over a point, -1 when none.
int extreme(const FoldMotion& m, const std::vector<Rigid>& pose, const std::vector<Placed>& at, double x, double y,
            bool top) {
  int best = -1;
  for (size_t p = 0; p < pose.size(); ++p) {
    if (!at[p].flat || !covers(m, pose[p], static_cast<int>(p), x, y, at[p].centre.z)) continue;
    // The comparison is strict, so of two panels at the same height the one with the lower index
    // stays.
    if (best < 0 || (top ? at[p].centre.z > at[static_cast<size_t>(best)].centre.z
                         : at[p].centre.z < at[static_cast<size_t>(best)].centre.z))
      best = static_cast<int>(p);
  }
  return best;
}

// Faces in reading order on the page: top rows first, then left to right
// (right to left for faces seen from below, turned about the y axis).
void sortSeen(std::vector<SeenFace>& faces, const std::vector<Placed>& at, bool fromBelow) {
  std::stable_sort(faces.begin(), faces.end(), [&](const SeenFace& a, const SeenFace& b) {
    Vec3 pa = at[static_cast<size_t>(a.panel)].centre, pb = at[static_cast<size_t>(b.panel)].centre;
    // Centres less than 0.05 of a panel width apart in y count as one row, so small shifts between
    // layers do not break the left to right order.
    if (std::abs(pa.y - pb.y) > 0.05) return pa.y > pb.y;
    return fromBelow ? pa.x > pb.x : pa.x < pb.x;
  });
}

std::pair<Vec3, Vec3> creaseEnds(const FoldMotion& m, const std::vector<Rigid>& pose, const Hinge& h) {
  double len = h.dir.x != 0 ? 1.0 : m.model().hp;
  const Rigid& w = pose[static_cast<size_t>(h.a)];
  return {w.apply(h.point), w.apply(h.point + len * h.dir)};
}

}  // namespace

bool opensOut(const std::string& id, int vi) {
  // A strip printed on both sides reads like a poster, front then back.
  if (id == "concertina") return vi == 1;
  for (const char* f : {"gatefold", "dgate", "parallel", "roll", "map", "blizzard"})
    if (id == f) return true;
  return false;
}

bool opensAtOnce(const std::string& id) { return id == "map" || id == "blizzard"; }

std::vector<std::pair<int, bool>> readingFaces(const model::Fold& fold, int vi) {
  model::Sheet sheet;
  sheet.f = fold.id;
  sheet.vi = vi;
  const model::Variant& v = fold.v.at(static_cast<size_t>(vi));
  std::vector<std::pair<int, bool>> out;
  for (const model::Page& p : model::sheetPages(sheet)) {
    int col = p.i % v.c, row = p.i / v.c;
    // Pages on the second side count their columns as seen from behind, so the column is mirrored
    // to find the panel. With 4 columns, page cell 5 is row 1, column 1, and lands on panel 4 + (4
    // - 1 - 1) = 6.
    out.push_back(p.si == 0 ? std::pair{p.i, false} : std::pair{row * v.c + (v.c - 1 - col), true});
  }
  return out;
}

FoldedStack foldedStack(const FoldMotion& m) {
  std::vector<Rigid> pose = m.readingPose();
  std::vector<Placed> at = placed(m, pose);
  FoldedStack out;
  std::vector<int> flat;
  for (size_t p = 0; p < at.size(); ++p)
    if (at[p].flat) flat.push_back(static_cast<int>(p));
  std::stable_sort(flat.begin(), flat.end(),
                   [&](int a, int b) { return at[static_cast<size_t>(a)].centre.z > at[static_cast<size_t>(b)].centre.z; });
  double tk = m.model().tk;
  for (int p : flat) {
    // Each panel is compared with the first and highest of the layer, not with its latest member,
    // so a run of tiny steps cannot stretch a layer beyond 0.3 of a paper thickness.
    if (!out.layers.empty() &&
        std::abs(at[static_cast<size_t>(out.layers.back().front())].centre.z - at[static_cast<size_t>(p)].centre.z) <=
            0.3 * tk)
      out.layers.back().push_back(p);
    else
      out.layers.push_back({p});
  }
  // The axis passed to face() changes the turn alone, and just the label is read here, so the
  // binding need not be known yet.
  auto labelled = [&](const std::vector<int>& layer, bool up) {
    for (int p : layer)
      if (!face(m, pose, p, up, false).label.empty()) return true;
    return false;
  };
  int leaf = 0;
  for (size_t k = 0; k < out.layers.size(); ++k) {
    // Two layers part into leaves where both meeting faces carry print, as facing pages do. If
    // either meeting face is wholly blank the layers go on as one leaf: three layers with print
    // between the first two and blank paper between the last two give leaves 0, 1, 1.
    if (k > 0 && labelled(out.layers[k - 1], false) && labelled(out.layers[k], true)) ++leaf;
    out.leafOfLayer.push_back(leaf);
  }
  // The binding: the edge most creases between leaves lie on.
  std::vector<int> leafOf(at.size(), -1);
  for (size_t k = 0; k < out.layers.size(); ++k)
    for (int p : out.layers[k]) leafOf[static_cast<size_t>(p)] = out.leafOfLayer[k];
  Bounds b = m.bounds(pose);
  int votes[4] = {0, 0, 0, 0};
  const FoldState& folded = m.states()[static_cast<size_t>(m.steps()) - 1];
  for (size_t k = 0; k < m.model().hinges.size(); ++k) {
    const Hinge& h = m.model().hinges[k];
    if (!live(m.model(), folded, static_cast<int>(k))) continue;
    int la = leafOf[static_cast<size_t>(h.a)], lb = leafOf[static_cast<size_t>(h.b)];
    // A panel that does not lie flat has leaf -1, and a crease within one leaf says nothing about
    // where the leaves are joined.
    if (la < 0 || lb < 0 || la == lb) continue;
    auto [e0, e1] = creaseEnds(m, pose, h);
    // A crease whose ends differ this much in height stands up instead of lying along an edge of
    // the stack.
    if (std::abs(e0.z - e1.z) > 0.08) continue;
    auto near = [](double a, double b2, double v) { return std::abs(a - v) < 0.08 && std::abs(b2 - v) < 0.08; };
    if (near(e0.x, e1.x, b.lo.x)) ++votes[0];
    if (near(e0.x, e1.x, b.hi.x)) ++votes[1];
    if (near(e0.y, e1.y, b.lo.y)) ++votes[2];
    if (near(e0.y, e1.y, b.hi.y)) ++votes[3];
  }
  // The vote slots follow the order of Binding, so the winning index can be cast to it. A tie
  // keeps the earlier slot, and with no votes the binding is left.
  int best = 0;
  for (int i = 1; i < 4; ++i)
    if (votes[i] > votes[best]) best = i;
  out.binding = static_cast<Binding>(best);
  // Leaves bound at the top or bottom turn about the x axis, which changes how their lower faces
  // read, so the binding has to be settled before faces are recorded.
  bool aboutX = out.binding == Binding::bottom || out.binding == Binding::top;
  for (size_t k = 0; k < out.layers.size(); ++k) {
    size_t l = static_cast<size_t>(out.leafOfLayer[k]);
    // The first layer of a leaf supplies its upper face, as layers run from the top down.
    if (out.leaves.size() <= l) {
      out.leaves.emplace_back();
      for (int p : out.layers[k]) out.leaves.back().up.push_back(face(m, pose, p, true, aboutX));
      sortSeen(out.leaves.back().up, at, false);
    }
    // Each further layer of the same leaf replaces the lower face, which leaves the one from the
    // lowest layer.
    out.leaves[l].down.clear();
    for (int p : out.layers[k]) out.leaves[l].down.push_back(face(m, pose, p, false, aboutX));
    sortSeen(out.leaves[l].down, at, true);
  }
  return out;
}

std::vector<std::vector<SeenFace>> openingOut(const FoldMotion& m, int held, bool stepwise) {
  const FoldScript& s = m.script();
  int last = m.steps() - 1;
  int root = held;
  // One base serves all the openings, so they are placed alike around the held panel. Read from
  // right to left: take that panel's folded pose, move the pivot to the origin, turn to the
  // reading position and move back.
  Rigid base = translation(m.pivot()) * m.readingTurn() * translation(-1.0 * m.pivot()) *
               m.pose(last, 0)[static_cast<size_t>(root)];
  auto poseOf = [&](const FoldState& st) {
    std::vector<Rigid> p = m.kinematics(st, root);
    for (Rigid& r : p) r = base * r;
    return p;
  };
  std::vector<std::vector<Rigid>> positions{poseOf(m.states()[static_cast<size_t>(last)])};
  // State k is the paper before step k, so going down through k undoes the folds one at a time.
  // Steps without creases are skipped because undoing them opens nothing. When not stepwise, state
  // 1 is the one opening that may be added.
  for (int k = last - 1; k >= 0; --k)
    if (!s.steps[static_cast<size_t>(k)].f.empty() && (stepwise || k == 1))
      positions.push_back(poseOf(m.states()[static_cast<size_t>(k)]));
  std::vector<std::vector<SeenFace>> out;
  // These marks are shared by all the calls to visible(), so a face is reported in the first
  // opening that shows it and left out afterwards. The calls must therefore run in the order in
  // which the reader opens the zine.
  std::vector<bool> seenFront(m.model().panels.size()), seenBack(m.model().panels.size());
  std::vector<int> revealedBefore;
  auto visible = [&](const std::vector<Rigid>& pose, bool top) {
    std::vector<Placed> at = placed(m, pose);
    std::vector<SeenFace> found;
    for (size_t p = 0; p < at.size(); ++p) {
      if (!at[p].flat || m.model().panels[p].spine) continue;
      // Looks at the spot over this panel's centre, where a covered panel yields the one that
      // hides it. Several panels may yield the same face, and the marks drop the repeats.
      int over = extreme(m, pose, at, at[p].centre.x, at[p].centre.y, top);
      if (over < 0) continue;
      SeenFace f = face(m, pose, over, top, false);
      auto& seen = f.back ? seenBack : seenFront;
      if (f.label.empty() || seen[static_cast<size_t>(f.panel)]) continue;
      seen[static_cast<size_t>(f.panel)] = true;
      found.push_back(f);
    }
    sortSeen(found, at, !top);
    return found;
  };
  for (size_t j = 0; j < positions.size(); ++j) {
    std::vector<SeenFace> found = visible(positions[j], true);
    // An opening that moves none of the panels the one before it showed is
    // made alongside it (the two doors of a gatefold).
    bool together = j > 1;
    // Position 0 is the folded zine and position 1 the first opening, so from position 2 on there
    // is an earlier opening to join.
    if (together)
      for (size_t p = 0; p < positions[j].size(); ++p) {
        Vec3 a = positions[j][p].apply({0.5, 0, 0}), b = positions[j - 1][p].apply({0.5, 0, 0});
        bool moved = std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) > 1e-6;
        if (moved && std::find(revealedBefore.begin(), revealedBefore.end(), static_cast<int>(p)) != revealedBefore.end())
          together = false;
      }
    revealedBefore.clear();
    for (const SeenFace& f : found) revealedBefore.push_back(f.panel);
    if (together)
      out.back().insert(out.back().end(), found.begin(), found.end());
    else
      out.push_back(found);
  }
  // The underside is looked at last and in the most opened position, so faces already met from
  // above are not listed again.
  out.push_back(visible(positions.back(), false));
  return out;
}

std::string doneCaption(const FoldMotion& m) {
  std::vector<Rigid> pose = m.pose(m.steps() - 1, 0);
  std::vector<Placed> at = placed(m, pose);
  Bounds b = m.bounds(pose);
  std::vector<std::string> up, down;
  auto add = [](std::vector<std::string>& list, const std::string& label) {
    // Labels are compared after translation, so two that read the same are named once.
    std::string l = label.empty() ? tx("blank") : tx(label);
    if (std::find(list.begin(), list.end(), l) == list.end()) list.push_back(l);
  };
  // Samples the middles of a 7 by 7 grid, which keeps clear of the outer edges: the first column
  // lies 1/14 of the width in. Rows start at the highest y, so labels are named from the top left.
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j) {
      double x = b.lo.x + (b.hi.x - b.lo.x) * (j + 0.5) / 7, y = b.hi.y - (b.hi.y - b.lo.y) * (i + 0.5) / 7;
      int hi = extreme(m, pose, at, x, y, true), lo = extreme(m, pose, at, x, y, false);
      if (hi >= 0) add(up, face(m, pose, hi, true, false).label);
      if (lo >= 0) add(down, face(m, pose, lo, false, false).label);
    }
  auto joined = [](const std::vector<std::string>& list) {
    std::string s;
    for (const std::string& l : list) s += (s.empty() ? "" : ", ") + l;
    return s;
  };
  std::string caption = tx("Done!");
  // If no sample met a flat panel, the caption stays at the first phrase.
  if (!up.empty() || !down.empty())
    caption += " " + tx("Front:") + " " + joined(up) + " " + tx("· Back:") + " " + joined(down) + ". " +
               tx("Here it is turning over.");
  return caption;
}

}  // namespace qf::foldguide
