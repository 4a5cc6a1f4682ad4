/*
 * Turns a choice of sheets, or a set of pre-drawn rasters, into an ordered list of page records
 * with the name the result goes by. exportPlan walks the sheets twice: the first pass finds the
 * number of sides and whether a sheet has two of them, and the second needs both answers to write
 * the counts and add blank backs. planJson then flattens a plan for the caller.
 */
#include "engine/output/export_plan.h"

#include <string>

#include "engine/draw/side_drawing.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/output/export_name.h"
#include "engine/output/pdf_writer.h"

namespace qf::output {

namespace {

void name(ExportPlan& plan, const std::string& given, const std::string& sheetName) {
  plan.stem = exportStem(given, sheetName);
  plan.fileName = plan.stem + ".pdf";
}

}  // namespace

Destination destinationNamed(std::string_view name) {
  if (name == "print") return Destination::Print;
  if (name == "share") return Destination::Share;
  return Destination::Save;
}

nlohmann::json planJson(const ExportPlan& plan) {
  nlohmann::json pages = nlohmann::json::array();
  for (const PlannedPage& p : plan.pages)
    pages.push_back({{"sheet", p.sheet}, {"side", p.side}, {"pre", p.pre}, {"w", p.w}, {"h", p.h}, {"pw", p.pageW},
                     {"ph", p.pageH}, {"q", p.quality}, {"busy", p.busy}});
  return {{"pages", pages}, {"duplex", plan.duplex}, {"stem", plan.stem}, {"file", plan.fileName}};
}

ExportPlan exportPlan(const model::Zine& zine, const std::vector<int>& listed, Destination destination, double dpi,
                      const std::string& given) {
  const std::vector<int> sheets = listed.empty() ? std::vector<int>{zine.sa} : listed;
  ExportPlan plan;
  size_t total = 0;
  for (int i : sheets) {
    // A bad index throws before any page is planned, so the second pass can index without
    // checking. The sheet being edited, used when the list is empty, is checked here too.
    if (i < 0 || i >= static_cast<int>(zine.sheets.size()))
      throw Error("no sheet " + std::to_string(i) + " in this zine");
    const size_t n = zine.sheets[static_cast<size_t>(i)].sides.size();
    total += n;
    if (n >= 2) plan.duplex = true;
  }
  const bool blankBacks = destination == Destination::Print && plan.duplex;

  size_t running = 0;
  for (int i : sheets) {
    const model::Sheet& sheet = zine.sheets[static_cast<size_t>(i)];
    const draw::SideSurface size = draw::renderSize(sheet, dpi);
    const double pageW = mmToPt(sheet.pw), pageH = mmToPt(sheet.ph);
    const int sides = static_cast<int>(sheet.sides.size());
    for (int side = 0; side < sides; ++side) {
      PlannedPage page{i, side, -1, size.w, size.h, pageW, pageH, 0.92, {}};
      ++running;
      if (total > 1) page.busy = tx("Drawing page {0} of {1}…", {std::to_string(running), std::to_string(total)});
      plan.pages.push_back(std::move(page));
    }
    // The blank takes its sheet's page size but only an 8 × 8 raster, and it leaves the running
    // count alone.
    if (blankBacks && sides % 2 == 1) plan.pages.push_back({-1, -1, -1, 8, 8, pageW, pageH, 0.9, {}});
  }

  // The fallback name is that of the sheet being edited, even when the list leaves it out. An
  // index out of range gives an empty name, and so the stem "zine".
  const int current = zine.sa >= 0 && zine.sa < static_cast<int>(zine.sheets.size()) ? zine.sa : -1;
  name(plan, given, current >= 0 ? zine.sheets[static_cast<size_t>(current)].name : std::string());
  return plan;
}

ExportPlan preDrawnPlan(const std::vector<PreDrawn>& pages, const std::string& given) {
  ExportPlan plan;
  for (size_t i = 0; i < pages.size(); ++i) {
    const PreDrawn& p = pages[i];
    // The index in pre keeps blank() false for these pages, although their sheet is -1.
    plan.pages.push_back({-1, -1, static_cast<int>(i), p.w, p.h, mmToPt(p.pwMm), mmToPt(p.phMm), 0.95, {}});
  }
  name(plan, given, {});
  return plan;
}

}  // namespace qf::output
