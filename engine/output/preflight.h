#pragma once
// The checks before printing: photos whose effective resolution at print
// size is below 150 dpi (they will look soft), and texts that come within
// 3 mm of a cut or of the sheet's edge (a slightly wandering knife or
// printer takes them off). Text sizes are the ones last measured on screen,
// else estimated.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/draw/side_drawing.h"
#include "engine/model/zine.h"

namespace qf::output {

constexpr double preflightMinDpi = 150;
constexpr double preflightEdgeMm = 3;

struct LowPhoto {
  int sheet = 0, side = 0;
  std::string page;  // the page label it sits on
  int dpi = 0;       // effective, rounded down
};

struct TextNearEdge {
  int sheet = 0, side = 0;
  int text = 0;  // index on the side
  std::string page;
};

struct Preflight {
  std::vector<LowPhoto> photos;
  std::vector<TextNearEdge> texts;
  std::string line;  // translated
};

// A photo's natural pixel size, when known.
using NaturalSize = std::function<std::optional<draw::BoxSize>(const std::string& photo)>;
// Text `text` of a side as last measured, in millimetres, when it was.
using MeasuredText = std::function<std::optional<draw::BoxSize>(int sheet, int side, int text)>;

Preflight preflight(const model::Zine& zine, const std::vector<int>& sheets, const NaturalSize& natural,
                    const MeasuredText& measured);

nlohmann::json preflightJson(const Preflight& p);

}  // namespace qf::output
