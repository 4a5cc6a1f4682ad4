#pragma once
// Split frames: a frame is a tree whose nodes cut their box in two (side by
// side or stacked) and whose leaves hold a photo or nothing. A part is named
// by its path from the root, a string of '0' (A: left or top on the upright
// page) and '1' (B); the empty path is the whole frame. Splits follow the
// finished page, so on a panel printed upside down the boxes are mirrored.
//
// Edges are named in page directions: 'l', 'r', 't', 'b'; 0 means none.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/geometry.h"
#include "engine/model/zine.h"

namespace qf::model {

constexpr double minShare = 0.08, maxShare = 0.92;

// The part at a path, or nullptr when the path runs into a leaf before its end.
Frame* frAt(Frame& frame, const std::string& path);
const Frame* frAt(const Frame& frame, const std::string& path);

struct Leaf {
  std::string path;
  const Frame* part = nullptr;
};
// The leaves in tree order (A's subtree before B's).
std::vector<Leaf> frLeaves(const Frame& frame);
// The split nodes' paths, a node before its children.
std::vector<std::string> frDivs(const Frame& frame);
// The first leaf under a path (what "Join halves" selects afterwards).
std::string frFirstLeaf(const Frame& frame, const std::string& path);
// True when any leaf of the subtree holds a photo.
bool frHasPhoto(const Frame& frame);

// Clears a part's photo: no id, default crop, no span, look or cover mark.
void frClear(Frame& part);

// The rectangle of a part on a side drawn W × H (pixels).
Rect frP(const Sheet& sheet, int side, int panel, double W, double H, const std::string& path);
// The gap between parts in pixels.
double frGapPx(const Sheet& sheet, int side, int panel, double W);

// The leaf nearest to a point (inside counts as 0; first wins a tie).
std::string frHit(const Sheet& sheet, int side, int panel, double W, double H, double px, double py);

// The edge zone of a point in a part's rectangle: the outer quarter on each side.
char frEdge(const Rect& rect, bool flipped, double px, double py);
// The half a drop on an edge fills (what the highlight shows), in sheet pixels.
Rect frHalf(const Rect& rect, char edge, bool flipped, double gap);

// Where a photo dropped at a point goes: the panel, the part, and the edge
// zone only when that part holds a photo.
struct DropPlace {
  int panel = 0;
  std::string path;
  char edge = 0;
};
DropPlace dropAt(const Sheet& sheet, int side, double W, double H, double px, double py);

// Splits the leaf at `path` at `edge`; the new part takes `photo` (empty for
// none). Returns the new part's path, or `path` unchanged when it is not a leaf.
std::string frSplit(Frame& frame, const std::string& path, char edge, const std::string& photo);
// Joins a part with its other half; returns the parent's path.
std::string frJoin(Frame& frame, const std::string& path);
// Empties a part, and joins it with its other half when it is a half.
std::string frOut(Frame& frame, const std::string& path);
// Moves a photo (crop, turn, look) from one part to another, splitting the
// target at `edge` or swapping with the photo there; `src` and `dst` may be
// the same frame. Returns the moved photo's path in `dst` (or `dstPath`
// unchanged when nothing moved).
std::string frMove(Frame& src, const std::string& srcPath, Frame& dst, const std::string& dstPath, char edge,
                   bool join);

// A copy of a frame already split at `edge` with `photo` in the new part,
// for previews; `newPath` receives the new part's path.
Frame frWith(const Frame& frame, const std::string& path, char edge, const std::string& photo,
             std::string* newPath = nullptr);

// The dividing line of a split node, in sheet pixels.
struct Line {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool vertical() const { return x1 == x2; }
};
Line frDivLine(const Sheet& sheet, int side, int panel, double W, double H, const std::string& path);
// The dividing line under a point (innermost first), or nothing.
std::optional<std::string> frDiv(const Sheet& sheet, int side, int panel, double W, double H, double px, double py,
                                 double tolerance);

// Called for every photo of a resized subtree with the part and its new box
// size in pixels, so the editor can keep the crop covering it.
using ProtectCrop = std::function<void(Frame& part, double w, double h)>;
// Drags a node's line to a point; snaps to 1/3, 1/2, 2/3 unless `free`.
// Returns whether it snapped.
bool frDivSet(Sheet& sheet, int side, int panel, double W, double H, const std::string& path, double px,
              double py, double tolerance, bool free, const ProtectCrop& protect = {});

// The share a line would take when dragged to a point (the same rule without
// storing it): k and whether it snapped.
struct DivShare {
  double k = 0.5;
  bool snapped = false;
};
DivShare frDivShare(const Sheet& sheet, int side, int panel, double W, double H, const std::string& path,
                    double px, double py, double tolerance, bool free);

}  // namespace qf::model
