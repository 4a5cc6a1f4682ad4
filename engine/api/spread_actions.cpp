// Photos across two pages: the drop on a join, the join under the pointer
// and what its preview shows.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/editor/gestures/sheet_tool.h"
#include "engine/editor/spread_drop.h"
#include "engine/editor/spread_target.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/uid.h"

namespace qf::api {

using nlohmann::json;

namespace {

// Sheet and panel must be given; a missing side means 0, the first side.
model::PageRef pageRefArg(const json& j) {
  if (!j.is_object()) throw Error(tx("No such page."));
  return {static_cast<int>(indexArg(j, "sheet")), static_cast<int>(indexArgOr(j, "side", 0)),
          static_cast<int>(indexArg(j, "panel"))};
}

json pageRefJson(const model::PageRef& p) { return {{"sheet", p.sheet}, {"side", p.side}, {"panel", p.panel}}; }

json pairJson(const std::array<model::PageRef, 2>& pages) {
  return json::array({pageRefJson(pages[0]), pageRefJson(pages[1])});
}

// Takes the turn separately because the rectangle does not carry one; it is passed on, not applied
// to the numbers.
json rectJson(const model::Rect& r, int turn) {
  return {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}, {"turn", turn}};
}

// All arguments are read before spreadDrop is called, so a malformed request is refused while the
// zine is still unchanged.
void spreadDropAction(Act& c) {
  std::array<model::PageRef, 2> pages = pairArg(c.a);
  std::optional<editor::gestures::CarrySource> from;
  // Without `from` there is no source frame, and the optional stays empty. A path that is missing
  // or not a string becomes an empty one.
  if (const json& f = member(c.a, "from"); !f.is_null()) {
    model::PageRef at = pageRefArg(f);
    const json& path = member(f, "path");
    from = editor::gestures::CarrySource{at.sheet, at.side, at.panel, path.is_string() ? path.get<std::string>() : ""};
  }
  // The key comes from the request's own clock and random text, so the same request gives the same
  // key. One key is made for the whole drop, not one for each page.
  model::Random rnd = rndArg(c.a);
  const std::string key = model::uid(nowArg(c.a), rnd);
  editor::spreadDrop(c.st.editor, pages, stringArg(c.a, "photo"), from, key);
  c.answer["done"] = true;
  c.answer["sheet"] = pages[0].sheet;
  c.answer["selection"] = editor::gestures::selectionJson(c.st.editor);
  c.answer["redraw"] = true;
  c.answer["pictures"] = true;
}

// {sheet, side, W, H, k, x, y} on a sheet's surface, or {shown: [{sheet,
// side, panel, x, y, w, h}], x, y} for pages shown side by side.
json spreadTargetView(const json& a, const Engine::State& st) {
  const model::Zine& z = st.editor.cur();
  const double x = numberArg(a, "x"), y = numberArg(a, "y");
  // `shown` decides which form the request has. When it is present, the sheet measures are not
  // read at all.
  if (const json& shown = member(a, "shown"); !shown.is_null()) {
    if (!shown.is_array()) throw Error(tx("Argument {0} must be a list.", {"shown"}));
    std::vector<editor::ShownPage> pages;
    for (const json& s : shown)
      pages.push_back({pageRefArg(s), {numberArg(s, "x"), numberArg(s, "y"), numberArg(s, "w"), numberArg(s, "h")}});
    auto pair = editor::joinOfShown(pages, x, y);
    // Away from any join the answer is JSON null, not an error, as the pointer may be anywhere.
    if (!pair) return nullptr;
    return {{"pages", pairJson(*pair)}, {"caption", editor::spreadCaption(z, *pair)}};
  }
  // A missing k counts as 1.
  const double k = a.contains("k") ? numberArg(a, "k") : 1;
  auto j = editor::joinOnSheet(z, static_cast<int>(indexArg(a, "sheet")), static_cast<int>(indexArgOr(a, "side", 0)),
                               numberArg(a, "W"), numberArg(a, "H"), k, x, y);
  if (!j) return nullptr;
  // Pages, panels and turns keep one order: entry 0 of `panels` belongs to entry 0 of `pages`.
  return {{"pages", pairJson(j->pages)},
          {"panels", json::array({rectJson(j->panels[0], j->turns[0]), rectJson(j->panels[1], j->turns[1])})},
          {"caption", editor::spreadCaption(z, j->pages)}};
}

}  // namespace

// Takes exactly two pages and keeps their order, on which the drop relies when it answers with the
// sheet of the first. It lies outside the unnamed namespace, so other files can call it.
std::array<model::PageRef, 2> pairArg(const json& a) {
  const json& pages = member(a, "pages");
  if (!pages.is_array() || pages.size() != 2) throw Error(tx("Choose two neighbouring pages."));
  return {pageRefArg(pages[0]), pageRefArg(pages[1])};
}

void registerSpreadActions(Actions& actions, Views& views) {
  actions["spread.drop"] = spreadDropAction;
  views["spread.target"] = spreadTargetView;
}

}  // namespace qf::api
