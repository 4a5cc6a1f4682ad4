// The read-only views behind the export, print and share flow and the page
// lists: what pages the zine has in reading order, what an export will draw,
// and the printer test page.
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/geometry.h"
#include "engine/model/reading_order.h"
#include "engine/output/export_plan.h"
#include "engine/output/export_settings.h"
#include "engine/output/export_window.h"
#include "engine/output/preflight.h"
#include "engine/output/test_page.h"

namespace qf::api {

using nlohmann::json;

namespace {

// Without a zine argument, -1 is handed on to zineAt. The order of zinePages is kept, so the page
// can show the list as it comes.
json pagesView(const json& args, const Engine::State& st) {
  long zi = indexArgOr(args, "zine", -1);
  // Checked while the index is still a long, so the cast to int cannot change its value. Whether a
  // zine exists at that index is left to zineAt.
  if (zi < -1 || zi > 1000000) throw Error(tx("No such zine."));
  json out = json::array();
  const model::Zine& zine = st.editor.zineAt(static_cast<int>(zi));
  for (const model::Page& p : model::zinePages(zine))
    out.push_back({{"sheet", p.z}, {"side", p.si}, {"panel", p.i}, {"label", p.l}, {"rank", p.r}, {"number", p.n},
                   {"turn", model::pageTurn(zine, p)}});
  return out;
}

// A missing or null list gives an empty vector, which the export plan takes as the sheet being
// edited. Order and duplicates are kept as given, and the numbers are not compared with the zine's
// sheets here.
std::vector<int> sheetList(const json& args) {
  std::vector<int> sheets;
  const json& v = member(args, "sheets");
  if (v.is_null()) return sheets;
  if (!v.is_array()) throw Error(tx("Argument {0} must be a list.", {"sheets"}));
  for (const json& s : v) {
    // The test is on the value, not the JSON type: 2.0 passes as sheet 2, while 0.5 differs from
    // its floor and is refused.
    if (!s.is_number() || s.get<double>() != std::floor(s.get<double>()))
      throw Error(tx("Argument {0} must be a whole number.", {"sheets"}));
    double d = s.get<double>();
    // The range has to be checked before the cast, because converting a double that does not fit
    // an int is undefined.
    if (d < 0 || d > 1000000) throw Error(tx("No such sheet."));
    sheets.push_back(static_cast<int>(d));
  }
  return sheets;
}

json exportPlanView(const json& args, const Engine::State& st) {
  const model::Zine& z = st.editor.cur();
  std::string destination = stringArg(args, "destination");
  // A name that is missing or not text counts as empty instead of failing. Looking through member
  // first also matters because operator[] on a const json must not be given an absent key.
  std::string name = member(args, "name").is_string() ? args["name"].get<std::string>() : std::string();
  return output::planJson(output::exportPlan(z, sheetList(args), output::destinationNamed(destination),
                                             output::exportSettings(st.settings).dpi, name));
}

json testPageView(const json&, const Engine::State& st) {
  output::TestPage t = output::testPage(st.editor.currentSheet(), st.settings, st.lang);
  // The page goes out as a pre-drawn page of its own plan.
  output::ExportPlan plan = output::preDrawnPlan({{t.w, t.h, t.pw, t.ph}}, t.name);
  return {{"paper", t.paper}, {"pw", t.pw}, {"ph", t.ph}, {"w", t.w},
          {"h", t.h},         {"name", t.name}, {"plan", output::planJson(plan)}};
}

// The settings' line about the trim box, for the paper the test page is for.
json trimLineView(const json&, const Engine::State& st) {
  // Built from the same sheet, settings and language as testPageView, so the line and the test
  // page agree on the paper.
  output::TestPage t = output::testPage(st.editor.currentSheet(), st.settings, st.lang);
  return model::trimLine(st.settings, t.paper, t.pw, t.ph);
}

json exportWindowView(const json& args, const Engine::State& st) {
  const model::Zine& z = st.editor.cur();
  // The list is read once and used for both the window and the preflight, so the two cover the
  // same sheets.
  const std::vector<int> sheets = sheetList(args);
  json out = output::exportWindowJson(output::exportWindow(z, sheets, output::exportSettings(st.settings)));
  const auto& work = st.editor.work;
  // No value means the photo's size has not been recorded in the editor's working state, which is
  // different from a size of zero.
  const output::NaturalSize natural = [&work](const std::string& id) -> std::optional<draw::BoxSize> {
    auto it = work.photoSizes.find(id);
    if (it == work.photoSizes.end()) return std::nullopt;
    return draw::BoxSize{it->second.w, it->second.h};
  };
  // Measured boxes are found in three steps: by the sheet's undoKey, then the side, then the
  // text's index on that side. A miss at any step gives no value. The sheet index is used directly
  // and text is compared only with the upper end, so both must be valid, non-negative indices.
  const output::MeasuredText measured = [&work, &z](int sheet, int side, int text) -> std::optional<draw::BoxSize> {
    auto bySheet = work.textBoxes.find(z.sheets[static_cast<size_t>(sheet)].undoKey);
    if (bySheet == work.textBoxes.end()) return std::nullopt;
    auto bySide = bySheet->second.find(side);
    if (bySide == bySheet->second.end() || text >= static_cast<int>(bySide->second.size())) return std::nullopt;
    const auto& box = bySide->second[static_cast<size_t>(text)];
    return draw::BoxSize{box.w, box.h};
  };
  out["preflight"] = output::preflightJson(output::preflight(z, sheets, natural, measured));
  return out;
}

}  // namespace

void registerOutputViews(Actions&, Views& views) {
  views["pages"] = pagesView;
  views["exportPlan"] = exportPlanView;
  views["testPage"] = testPageView;
  views["trimLine"] = trimLineView;
  views["exportWindow"] = exportWindowView;
}

}  // namespace qf::api
