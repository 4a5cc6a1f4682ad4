/*
 * Edits and measures a frame's tree of cuts, whose nodes are found by walking a path of '0' and
 * '1' steps. frP turns a path into sheet pixels, and frHit, frDivLine and frDivShare all build on
 * it, so the box drawn, the part hit and the share read back from a drag agree. Splitting a leaf
 * moves its photo, crop and look into a child and clears them on the node, along with its link and
 * `mo`. A split lengthens paths and a join shortens them, so frSplit, frJoin, frOut and frMove
 * each return the path to go on with.
 */
#include "engine/model/split_frames.h"

#include <algorithm>
#include <cmath>

namespace qf::model {

namespace {

// A template so that the const and the mutable frAt share one walk. An empty path returns the
// frame itself; a character other than '0' or '1', or a step below a leaf, gives nullptr.
template <class F>
F* walk(F& frame, const std::string& path) {
  F* at = &frame;
  for (char c : path) {
    if ((c != '0' && c != '1') || !at->split()) return nullptr;
    at = &at->parts[static_cast<size_t>(c - '0')];
  }
  return at;
}

// `path` is one shared buffer: each step pushed is popped again after the recursion, so the caller
// gets it back unchanged. The results point into the tree and hold only until its parts are
// rebuilt.
void leaves(const Frame& f, std::string& path, std::vector<Leaf>& out) {
  if (!f.split()) {
    out.push_back({path, &f});
    return;
  }
  for (char c : {'0', '1'}) {
    path.push_back(c);
    leaves(f.parts[static_cast<size_t>(c - '0')], path, out);
    path.pop_back();
  }
}

// Pushing the node before descending puts parents ahead of children; frDiv reads the list
// backwards and relies on this.
void divs(const Frame& f, std::string& path, std::vector<std::string>& out) {
  if (!f.split()) return;
  out.push_back(path);
  for (char c : {'0', '1'}) {
    path.push_back(c);
    divs(f.parts[static_cast<size_t>(c - '0')], path, out);
    path.pop_back();
  }
}

const Frame& frameOf(const Sheet& sheet, int side, int panel) {
  return sheet.sides.at(static_cast<size_t>(side)).frames.at(static_cast<size_t>(panel));
}
Frame& frameOf(Sheet& sheet, int side, int panel) {
  return sheet.sides.at(static_cast<size_t>(side)).frames.at(static_cast<size_t>(panel));
}

// Two quarter turns are a half turn, which puts part '0' at the right or bottom of the sheet.
bool flippedPanel(const Sheet& sheet, int side, int panel) {
  return quarterTurns(panelTurn(sheet, side, panel)) == 2;
}

void resetCrop(Frame& f) {
  f.x = 0;
  f.y = 0;
  f.z = 1;
  f.r = 0;
}

// The photo a part holds, as it travels between parts.
struct Carried {
  std::string id;
  double x = 0, y = 0, z = 1, r = 0;
  std::optional<FrameLook> look;
};

// The link and `mo` are not carried, so give() leaves the receiver's own in place and callers must
// reset them where they no longer fit.
Carried carried(const Frame& f) { return {f.id, f.x, f.y, f.z, f.r, f.look}; }

void give(Frame& f, const Carried& c) {
  f.id = c.id;
  f.x = c.x;
  f.y = c.y;
  f.z = c.z;
  f.r = c.r;
  f.look = c.look;
}

bool validEdge(char e) { return e == 'l' || e == 'r' || e == 't' || e == 'b'; }

}  // namespace

Frame* frAt(Frame& frame, const std::string& path) { return walk(frame, path); }
const Frame* frAt(const Frame& frame, const std::string& path) { return walk(frame, path); }

std::vector<Leaf> frLeaves(const Frame& frame) {
  std::vector<Leaf> out;
  std::string path;
  leaves(frame, path, out);
  return out;
}

std::vector<std::string> frDivs(const Frame& frame) {
  std::vector<std::string> out;
  std::string path;
  divs(frame, path, out);
  return out;
}

// A path that leads nowhere comes back unchanged, so the result is not certain to name a leaf.
std::string frFirstLeaf(const Frame& frame, const std::string& path) {
  const Frame* at = frAt(frame, path);
  if (!at) return path;
  std::string out = path;
  while (at->split()) {
    at = &at->parts[0];
    out.push_back('0');
  }
  return out;
}

bool frHasPhoto(const Frame& frame) {
  if (!frame.split()) return !frame.id.empty();
  return frHasPhoto(frame.parts[0]) || frHasPhoto(frame.parts[1]);
}

void frClear(Frame& part) {
  part.id.clear();
  resetCrop(part);
  part.span.reset();
  part.look.reset();
  part.mo.reset();
}

double frGapPx(const Sheet& sheet, int side, int panel, double W) {
  return frameGap(frameOf(sheet, side, panel), sheet) * pxPerMm(sheet, W);
}

// Narrows the panel's box one cut at a time in upright page coordinates and mirrors only the final
// box. With w = 100, g = 4 and k = 0.5, a is 48: part '0' spans 0 to 48 and part '1' starts at 52,
// also 48 wide.
Rect frP(const Sheet& sheet, int side, int panel, double W, double H, const std::string& path) {
  Rect R = frameRect(sheet, side, panel, W, H);
  double g = frGapPx(sheet, side, panel, W);
  const Frame* at = &frameOf(sheet, side, panel);
  double x = 0, y = 0, w = R.w, h = R.h;
  for (char c : path) {
    // A path that runs past a leaf yields the box of the last node reached.
    if ((c != '0' && c != '1') || !at->split()) break;
    bool second = c == '1';
    if (at->d == 'x') {
      double a = std::max(0.0, (w - g) * at->k);
      if (second) {
        x += a + g;
        // The floor of one pixel keeps deeply nested or tiny parts from reaching zero or negative
        // size, which frEdge could not divide by.
        w = std::max(1.0, w - a - g);
      } else {
        w = std::max(1.0, a);
      }
    } else {
      double a = std::max(0.0, (h - g) * at->k);
      if (second) {
        y += a + g;
        h = std::max(1.0, h - a - g);
      } else {
        h = std::max(1.0, a);
      }
    }
    at = &at->parts[second ? 1 : 0];
  }
  // Parts follow the finished page; only a half turn needs mirroring (the
  // catalogue turns no panel by a quarter).
  if (flippedPanel(sheet, side, panel)) return {R.x + R.w - x - w, R.y + R.h - y - h, w, h};
  return {R.x + x, R.y + y, w, h};
}

std::string frHit(const Sheet& sheet, int side, int panel, double W, double H, double px, double py) {
  std::string best;
  double bestD = -1;
  for (const Leaf& leaf : frLeaves(frameOf(sheet, side, panel))) {
    Rect r = frP(sheet, side, panel, W, H, leaf.path);
    // Horizontal and vertical overshoot are added, so a point 3 px right of a box and 4 px below
    // it is at distance 7, and a point inside is at 0.
    double d = std::max({0.0, r.x - px, px - r.right()}) + std::max({0.0, r.y - py, py - r.bottom()});
    if (bestD < 0 || d < bestD) {
      bestD = d;
      best = leaf.path;
    }
  }
  return best;
}

// The point becomes a fraction of the box, mirrored on a flipped panel so that the answer is a
// page direction. At u = 0.1, v = 0.5 the result is 'l', or 'r' when flipped; at 0.25 or more from
// every edge it is 0.
char frEdge(const Rect& rect, bool flipped, double px, double py) {
  if (rect.w <= 0 || rect.h <= 0) return 0;
  double u = (px - rect.x) / rect.w, v = (py - rect.y) / rect.h;
  if (u < 0 || u > 1 || v < 0 || v > 1) return 0;
  if (flipped) {
    u = 1 - u;
    v = 1 - v;
  }
  double m = std::min({u, 1 - u, v, 1 - v});
  if (m >= 0.25) return 0;
  // In a corner where two distances tie, the order of these tests decides: left, right, top, then
  // bottom.
  if (m == u) return 'l';
  if (m == 1 - u) return 'r';
  if (m == v) return 't';
  return 'b';
}

Rect frHalf(const Rect& rect, char edge, bool flipped, double gap) {
  // The edge arrives in page directions but the rectangle is in sheet pixels, so a flipped panel
  // swaps it for the opposite edge first.
  if (flipped) {
    switch (edge) {
      case 'l': edge = 'r'; break;
      case 'r': edge = 'l'; break;
      case 't': edge = 'b'; break;
      case 'b': edge = 't'; break;
      default: break;
    }
  }
  double hw = std::max(1.0, (rect.w - gap) / 2), hh = std::max(1.0, (rect.h - gap) / 2);
  switch (edge) {
    case 'l': return {rect.x, rect.y, hw, rect.h};
    case 'r': return {rect.right() - hw, rect.y, hw, rect.h};
    case 't': return {rect.x, rect.y, rect.w, hh};
    case 'b': return {rect.x, rect.bottom() - hh, rect.w, hh};
    default: return rect;
  }
}

// Each step needs the one before: the panel selects the tree, the point selects its leaf, and the
// edge is measured in that leaf's box. An empty leaf keeps edge 0, so a drop there fills it
// without a split.
DropPlace dropAt(const Sheet& sheet, int side, double W, double H, double px, double py) {
  DropPlace d;
  d.panel = cellAt(sheetVariant(sheet), W, H, px, py);
  d.path = frHit(sheet, side, d.panel, W, H, px, py);
  const Frame* part = frAt(frameOf(sheet, side, d.panel), d.path);
  if (part && !part->id.empty())
    d.edge = frEdge(frP(sheet, side, d.panel, W, H, d.path), flippedPanel(sheet, side, d.panel), px, py);
  return d;
}

// Splitting leaf "1" at 'l' puts the new part at "10" and moves the old photo to "11". The new
// part starts with the default crop, while the old one keeps its crop and look.
std::string frSplit(Frame& frame, const std::string& path, char edge, const std::string& photo) {
  Frame* part = frAt(frame, path);
  if (!part || part->split() || !validEdge(edge)) return path;
  // The photo must be copied out before the node is cleared below.
  Frame old;
  give(old, carried(*part));
  Frame fresh;
  fresh.id = photo;
  bool newFirst = edge == 'l' || edge == 't';
  part->d = (edge == 'l' || edge == 'r') ? 'x' : 'y';
  part->k = 0.5;
  part->spExtra = nlohmann::json::object();
  part->parts.clear();
  part->parts.push_back(newFirst ? fresh : old);
  part->parts.push_back(newFirst ? old : fresh);
  part->id.clear();
  resetCrop(*part);
  part->span.reset();
  part->look.reset();
  part->mo.reset();
  return path + (newFirst ? '0' : '1');
}

std::string frJoin(Frame& frame, const std::string& path) {
  if (path.empty()) return path;
  const std::string parentPath = path.substr(0, path.size() - 1);
  Frame* parent = frAt(frame, parentPath);
  if (!parent || !parent->split()) return path;
  size_t mine = path.back() == '1' ? 1 : 0;
  const Frame& me = parent->parts[mine];
  const Frame& other = parent->parts[1 - mine];
  // This part wins if it holds a photo itself or the other half has none anywhere below it. The
  // winner is copied because clearing the parent's parts destroys both halves.
  Frame kept = (!me.id.empty() || !frHasPhoto(other)) ? me : other;
  parent->d = 0;
  parent->k = 0.5;
  parent->parts.clear();
  parent->spExtra = nlohmann::json::object();
  give(*parent, carried(kept));
  // A winner that is itself split moves up whole, so its leaves' paths lose one step: "10" becomes
  // "0" when "1" replaces the root.
  if (kept.split()) {
    parent->d = kept.d;
    parent->k = kept.k;
    parent->spExtra = kept.spExtra;
    parent->parts = std::move(kept.parts);
  }
  return parentPath;
}

// Clearing first makes frJoin prefer the other half whenever that holds a photo.
std::string frOut(Frame& frame, const std::string& path) {
  Frame* part = frAt(frame, path);
  if (!part) return path;
  frClear(*part);
  if (path.empty()) return path;
  return frJoin(frame, path);
}

std::string frMove(Frame& src, const std::string& srcPath, Frame& dst, const std::string& dstPath, char edge,
                   bool join) {
  const bool sameFrame = &src == &dst;
  if (sameFrame && srcPath == dstPath) return dstPath;
  Frame* from = frAt(src, srcPath);
  if (!from || from->split() || from->id.empty()) return dstPath;
  // Copied up front, since the steps below overwrite or clear the source.
  const Carried photo = carried(*from);

  std::string target = dstPath;
  if (validEdge(edge)) {
    Frame* t = frAt(dst, dstPath);
    if (!t || t->split()) return dstPath;
    target = frSplit(dst, dstPath, edge, photo.id);
  }
  // After a split the photo belongs in the new child, so the target is looked up again by its new
  // path.
  Frame* to = frAt(dst, target);
  if (!to || to->split()) return dstPath;
  // Only a drop without an edge swaps; with an edge, the photo already there went into the other
  // half.
  std::optional<Carried> swapped;
  if (!validEdge(edge) && !to->id.empty()) swapped = carried(*to);

  give(*to, photo);
  to->span.reset();
  to->mo.reset();
  // Splitting a leaf never renames another leaf, so the source's path still holds.
  from = frAt(src, srcPath);
  // The link is dropped on the source even for a swap, as the photo it named has left.
  from->span.reset();

  if (swapped) {
    give(*from, *swapped);
    from->mo.reset();
    return target;
  }
  // A whole frame has no other half to join, so it is only emptied.
  if (!join || srcPath.empty()) {
    frClear(*from);
    return target;
  }
  frOut(src, srcPath);
  if (!sameFrame) return target;
  // The source joined its other half; when the moved photo sat in that half,
  // its subtree moved up into the parent.
  const std::string parent = srcPath.substr(0, srcPath.size() - 1);
  const std::string sibling = parent + (srcPath.back() == '1' ? '0' : '1');
  // With source "0" and target "10", the sibling "1" moves up to the root and the photo ends at
  // "0".
  if (target.compare(0, sibling.size(), sibling) == 0) return parent + target.substr(sibling.size());
  return target;
}

Frame frWith(const Frame& frame, const std::string& path, char edge, const std::string& photo,
             std::string* newPath) {
  Frame copy = frame;
  std::string p = frSplit(copy, path, edge, photo);
  if (newPath) *newPath = p;
  return copy;
}

Line frDivLine(const Sheet& sheet, int side, int panel, double W, double H, const std::string& path) {
  const Frame* node = frAt(frameOf(sheet, side, panel), path);
  Rect N = frP(sheet, side, panel, W, H, path);
  // Without a split there is no line, so the box's left edge is returned.
  if (!node || !node->split()) return {N.x, N.y, N.x, N.bottom()};
  Rect A = frP(sheet, side, panel, W, H, path + '0'), B = frP(sheet, side, panel, W, H, path + '1');
  if (node->d == 'x') {
    // On a flipped panel part '0' lies to the right, so the sides are ordered by position before
    // taking the middle of the gap.
    const Rect& left = A.x <= B.x ? A : B;
    const Rect& right = A.x <= B.x ? B : A;
    double x = (left.right() + right.x) / 2;
    return {x, N.y, x, N.bottom()};
  }
  const Rect& top = A.y <= B.y ? A : B;
  const Rect& bottom = A.y <= B.y ? B : A;
  double y = (top.bottom() + bottom.y) / 2;
  return {N.x, y, N.right(), y};
}

std::optional<std::string> frDiv(const Sheet& sheet, int side, int panel, double W, double H, double px, double py,
                                 double tolerance) {
  auto nodes = frDivs(frameOf(sheet, side, panel));
  double g = frGapPx(sheet, side, panel, W);
  // Reversed, a node's descendants are tested before the node itself, so the innermost line wins
  // where several are in reach.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    Line l = frDivLine(sheet, side, panel, W, H, *it);
    const Frame* node = frAt(frameOf(sheet, side, panel), *it);
    if (node->d == 'x') {
      if (std::abs(px - l.x1) <= tolerance + g / 2 && py >= l.y1 && py <= l.y2) return *it;
    } else {
      if (std::abs(py - l.y1) <= tolerance + g / 2 && px >= l.x1 && px <= l.x2) return *it;
    }
  }
  return std::nullopt;
}

// Reverses frP's arithmetic: in a box 104 px wide with a 4 px gap, a point 52 px in gives (52 - 2)
// / 100 = 0.5. A path that names no split node returns the defaults.
DivShare frDivShare(const Sheet& sheet, int side, int panel, double W, double H, const std::string& path,
                    double px, double py, double tolerance, bool free) {
  const Frame* node = frAt(frameOf(sheet, side, panel), path);
  DivShare out;
  if (!node || !node->split()) return out;
  out.k = node->k;
  Rect N = frP(sheet, side, panel, W, H, path);
  double g = frGapPx(sheet, side, panel, W);
  bool across = node->d == 'x';
  double length = std::max(1.0, (across ? N.w : N.h) - g);
  bool flipped = flippedPanel(sheet, side, panel);
  double t = across ? (flipped ? N.right() - px : px - N.x) : (flipped ? N.bottom() - py : py - N.y);
  double k = std::clamp((t - g / 2) / length, minShare, maxShare);
  if (!free) {
    const double raw = k;
    // Starting at the tolerance with a strict comparison means only closer shares snap, and the
    // nearest one wins. At length 300, a raw 0.34 is 2 px from 1/3 and snaps with a tolerance of
    // 5.
    double bestOff = tolerance;
    for (double s : {1.0 / 3, 0.5, 2.0 / 3}) {
      double off = std::abs(raw - s) * length;
      if (off < bestOff) {
        bestOff = off;
        k = s;
        out.snapped = true;
      }
    }
  }
  out.k = k;
  return out;
}

bool frDivSet(Sheet& sheet, int side, int panel, double W, double H, const std::string& path, double px,
              double py, double tolerance, bool free, const ProtectCrop& protect) {
  Frame* node = frAt(frameOf(sheet, side, panel), path);
  if (!node || !node->split()) return false;
  DivShare s = frDivShare(sheet, side, panel, W, H, path, px, py, tolerance, free);
  // Stored before the loop, because frP reads it to give `protect` the new box sizes.
  node->k = s.k;
  if (protect) {
    for (const Leaf& leaf : frLeaves(*node)) {
      if (leaf.part->id.empty()) continue;
      Rect r = frP(sheet, side, panel, W, H, path + leaf.path);
      // Leaf paths are relative to this node, hence the prefix for frP above. The leaf is looked
      // up again here because Leaf holds a const pointer.
      protect(*frAt(*node, leaf.path), r.w, r.h);
    }
  }
  return s.snapped;
}

}  // namespace qf::model
