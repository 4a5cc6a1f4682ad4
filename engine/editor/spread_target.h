#pragma once
// Where a photo carried over the editor would run across two pages: the join
// of two pages that visibly meet under the pointer, on a sheet as it prints
// or between two pages shown side by side. The pair comes left page first as
// the pages read when held upright.
#include <array>
#include <optional>
#include <vector>

#include "engine/model/geometry.h"
#include "engine/model/spans.h"

namespace qf::editor {

// How close to a join the pointer must be: this many screen points, but
// never more than this share of the page's size across the join.
constexpr double joinPoints = 22;
constexpr double joinShare = 0.14;

struct JoinOnSheet {
  std::array<model::PageRef, 2> pages;
  std::array<model::Rect, 2> panels;  // surface pixels
  std::array<int, 2> turns{};         // degrees
};

// On a side drawn W × H with k surface pixels per screen point, a pointer at
// (x, y) surface pixels.
std::optional<JoinOnSheet> joinOnSheet(const model::Zine& zine, int sheet, int side, double W, double H, double k,
                                       double x, double y);

// A page shown on screen: where it prints and its box in screen points.
struct ShownPage {
  model::PageRef page;
  model::Rect box;
};

// Among pages shown in reading order, the two neighbours whose join lies
// under (x, y) screen points: the second starts right of the first and the
// pointer's height lies within both.
std::optional<std::array<model::PageRef, 2>> joinOfShown(const std::vector<ShownPage>& shown, double x, double y);

// What the preview says over the pair: whether the drop replaces anything.
std::string spreadCaption(const model::Zine& zine, const std::array<model::PageRef, 2>& pages);

}  // namespace qf::editor
