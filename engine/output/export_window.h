#pragma once
// What the Export window says about the sheets it is about to export: one
// proof card per printed side in zine order (its caption and the size of its
// raster), whether the job is two-sided, the line about fitting the first
// sheet to the printer, and the Print button's label. The page only draws
// what this describes.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/model/zine.h"
#include "engine/output/export_settings.h"

namespace qf::output {

// Proofs are drawn so that their longer side is this many pixels.
constexpr double proofLongSide = 1100;

struct ProofCard {
  int sheet = 0, side = 0;
  int w = 0, h = 0;       // raster pixels
  double dpi = 0;         // what the proof is drawn at
  std::string caption;    // "Sheet 2 · front · A4 · 210 × 297 mm"
  bool turned = false;    // a page on it prints upside down
};

struct ExportWindow {
  std::vector<ProofCard> proofs;
  bool twoSided = false;
  std::string info;       // the line under the printer margins
  bool fits = false;      // fitted to the printer with room to spare
  std::string printLabel; // "Print on A4…"
};

// `sheets`: indices into the zine, in zine order, at least one.
ExportWindow exportWindow(const model::Zine& zine, const std::vector<int>& sheets, const ExportSettings& settings);

// The line for one sheet: off, margins too big, or where the sheet prints.
std::string fitLine(const ExportSettings& settings, const model::Sheet& sheet);

nlohmann::json exportWindowJson(const ExportWindow& w);

}  // namespace qf::output
