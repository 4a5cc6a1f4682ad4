/*
 * Builds the choice of paper sizes for one current paper and writes it out as JSON. The two fixed
 * groups come first, and a third follows when the settings hold sizes or the current one is not
 * otherwise offered. The current paper then decides the unit and the two sides the custom fields
 * start from. The JSON step only copies the finished menu.
 */
#include "engine/editor/paper_menu.h"

#include <cmath>

#include "engine/i18n/tx.h"
#include "engine/model/papers.h"

namespace qf::editor {
namespace {

// Any count of decimals other than 2 rounds to one place: 8.2677 with 2 gives 8.27.
double rounded(double v, int decimals) {
  double k = decimals == 2 ? 100 : 10;
  return std::round(v * k) / k;
}

}  // namespace

PaperMenu paperMenu(std::string_view current, const nlohmann::json& cps, std::string_view defaultPaper) {
  PaperMenu menu;
  auto group = [](std::string label, std::initializer_list<const char*> names) {
    PaperMenuGroup g{std::move(label), {}};
    for (const char* n : names) g.items.push_back({n, n});
    return g;
  };
  menu.groups.push_back(group(tx("A sizes"), {"A2", "A3", "A4", "A5", "A6"}));
  menu.groups.push_back(group(tx("US sizes"), {"Letter", "Half Letter", "Legal", "Tabloid"}));

  PaperMenuGroup yours{tx("Your sizes"), {}};
  bool listed = false;
  if (cps.is_array())
    for (const auto& e : cps)
      if (e.is_string() && e.get<std::string>() == current) listed = true;
  // A current size found nowhere else goes first, so it still has an entry; a stored one keeps its
  // place and is not added twice.
  if (!model::findPaper(current) && !listed && !current.empty())
    yours.items.push_back({std::string(current), std::string(current)});
  if (cps.is_array())
    for (const auto& e : cps)
      if (e.is_string()) yours.items.push_back({e.get<std::string>(), e.get<std::string>()});
  if (!yours.items.empty()) menu.groups.push_back(std::move(yours));
  menu.customLabel = tx("Custom size…");

  auto written = model::parseWrittenSize(current);
  // A written size brings its own unit; a named paper follows the default paper, so Letter under
  // an A4 default starts at 215.9 and 279.4 mm.
  bool inches = written ? written->unit == "in" : defaultPaper == "Letter";
  menu.unit = inches ? "in" : "mm";
  model::PaperSides s = model::paperWH(current);
  if (inches) {
    menu.w = rounded(s.shortSide / model::mmPerInch, 2);
    menu.h = rounded(s.longSide / model::mmPerInch, 2);
  } else {
    menu.w = rounded(s.shortSide, 1);
    menu.h = rounded(s.longSide, 1);
  }
  return menu;
}

nlohmann::json toJson(const PaperMenu& menu) {
  nlohmann::json groups = nlohmann::json::array();
  for (const auto& g : menu.groups) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& i : g.items) items.push_back({{"name", i.name}, {"label", i.label}});
    groups.push_back({{"label", g.label}, {"items", items}});
  }
  return {{"groups", groups},
          {"customLabel", menu.customLabel},
          {"custom", {{"unit", menu.unit}, {"w", menu.w}, {"h", menu.h}}}};
}

}  // namespace qf::editor
