#pragma once
// One photo running across two neighbouring pages. Each page's frame shows
// its share of the photo and carries the same link (`span`); moving, zooming
// or turning either half moves the whole photo on both, and a change of
// paper, spacing or fold plans both crops again while keeping what the user
// did to them. Crops are planned in millimetres on the upright pages, so the
// two halves meet whatever the pages' turns on the sheet.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/model/zine.h"

namespace qf::model {

// A page's frame by where it prints.
struct PageRef {
  int sheet = 0, side = 0, panel = 0;
  bool operator==(const PageRef&) const = default;
};

// A photo's natural size in pixels, or nothing while it is not loaded.
struct NaturalSize {
  double w = 0, h = 0;
};
using SizeOf = std::function<std::optional<NaturalSize>(const std::string& photo)>;

// One frame's share of the spread: its crop and its size on the upright page.
struct SpanCrop {
  double x = 0, y = 0, z = 1;
  double width = 1, height = 1;  // mm
};

// The two crops that make one photo of nw × nh pixels cover both pages, given
// left then right as they read. Throws qf::Error for a page that does not exist.
std::array<SpanCrop, 2> spanPlan(const Zine& zine, const std::array<PageRef, 2>& pages, double nw, double nh);

// Puts the photo across both pages under a new link `key`: each frame loses
// its split, cover mark and own look and takes its planned crop.
void placeSpan(Zine& zine, const std::array<PageRef, 2>& pages, const std::string& photo,
               const std::array<SpanCrop, 2>& plan, const std::string& key);

// The frame of a page, or nullptr.
Frame* pageFrame(Zine& zine, const PageRef& at);
const Frame* pageFrame(const Zine& zine, const PageRef& at);

// Whether the frame's link still counts: it names the frame's photo and the
// frame is not split.
bool linked(const Frame& frame);

struct SpanHalf {
  PageRef at;
  Frame* frame = nullptr;
};
// The top-level frames whose link counts, grouped by key. Only groups of two
// move together; a half whose partner lost its link moves alone.
std::map<std::string, std::vector<SpanHalf>> spanGroups(Zine& zine);

// The other half of a linked frame, or nothing when it has none that counts.
std::optional<SpanHalf> partnerOf(Zine& zine, const Frame& half);

// Brings every pair in line: when one half's crop changed since the last
// synchronisation the other follows it; when a plan no longer matches its
// link (paper, spacing, fold or page changed) both are planned again and the
// edited half keeps its own adjustment. Answers the sheets whose frames changed.
std::set<int> syncSpans(Zine& zine, const SizeOf& sizeOf);

// Both halves of a pair back to their planned crops, unturned. False when
// the frame holds no linked photo with a partner.
bool resetSpanCrop(Zine& zine, Frame& half);

// Gives `to` the crop that puts the photo's centre at the same spot of the
// spread, in millimetres, at the same scale and turn as `from` shows it.
// Both frames carry their link.
void followHalf(const Frame& from, Frame& to);

// Pages that may share a photo: consecutive in reading order, or side by side
// on one side of a sheet with the same turn.
bool spanNeighbours(const Zine& zine, const PageRef& a, const PageRef& b);

// Unlinks every pair whose pages are no longer neighbours (after pouring into
// another fold or swapping pages); each half keeps its crop. Answers the
// reading-order page numbers of each pair let go.
std::vector<std::array<int, 2>> unlinkStrays(Zine& zine);

// The frame's own look when it applies to its photo, else nullptr.
const Look* photoLook(const Frame& frame);
// Sets (or, with null, removes) the photo's own look; on a linked half both
// halves take it.
void setPhotoLook(Zine& zine, Frame& part, const Look& fx);

}  // namespace qf::model
