#pragma once
// Which pages an export makes, in order, before any is drawn: every side of
// every listed sheet (front, then back), and for a two-sided print job a
// blank back after each sheet with an odd number of sides, so that each
// sheet starts on a fresh sheet of paper. The caller draws and encodes one
// page at a time from this list (the engine encodes no JPEG) and hands the
// records to the PDF writer.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/model/zine.h"

namespace qf::output {

enum class Destination { Save, Print, Share };
// "save", "print" or "share"; anything else saves.
Destination destinationNamed(std::string_view name);

struct PlannedPage {
  int sheet = -1, side = -1;   // the side to draw; both -1 for a blank back or a pre-drawn page
  int pre = -1;                // the pre-drawn page to encode, by index
  int w = 0, h = 0;            // raster size in pixels
  double pageW = 0, pageH = 0; // page size in points
  double quality = 0.92;       // JPEG quality, 0 … 1
  std::string busy;            // "Drawing page 2 of 5…" (translated), or empty
  bool blank() const { return sheet < 0 && pre < 0; }
};

struct ExportPlan {
  std::vector<PlannedPage> pages;
  bool duplex = false;   // at least one listed sheet has two sides
  std::string stem;      // the job name when printing
  std::string fileName;  // stem + ".pdf" when saving or sharing
};

// `sheets`: indices into the zine, in zine order; empty for the sheet being
// edited. Throws qf::Error for an index that is not a sheet of the zine.
ExportPlan exportPlan(const model::Zine& zine, const std::vector<int>& sheets, Destination destination, double dpi,
                      const std::string& name);

// The plan as the page reads it: {"pages": [{"sheet", "side", "pre", "w",
// "h", "pw", "ph", "q", "busy"}], "duplex", "stem", "file"}, page sizes in
// points (the same numbers go back into the PDF with the pictures).
nlohmann::json planJson(const ExportPlan& plan);

// A page already drawn (the printer test page): its raster and paper size.
struct PreDrawn {
  int w = 0, h = 0;
  double pwMm = 0, phMm = 0;
};
// Pre-drawn pages go out in the given order at quality 0.95, without
// counting, blank backs or two-sided printing.
ExportPlan preDrawnPlan(const std::vector<PreDrawn>& pages, const std::string& name);

}  // namespace qf::output
