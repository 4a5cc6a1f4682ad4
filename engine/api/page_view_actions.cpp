// The page views: their rows, swapping two pages, and pointer events given
// on a shown page, which become events on the sheet the page prints on.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/editor/editor_state.h"
#include "engine/editor/gestures/text_ops.h"
#include "engine/editor/page_views.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/geometry.h"
#include "engine/model/reading_order.h"
#include "engine/model/spans.h"

namespace qf::api {

using nlohmann::json;

namespace {

editor::PageView viewArg(const json& a) {
  std::string v = stringArg(a, "view");
  if (v == "spr") return editor::PageView::Spreads;
  if (v == "all") return editor::PageView::All;
  throw Error(tx("No such view."));
}

// An empty cell becomes null instead of being dropped, so the remaining cells keep their places in
// the row.
json cellJson(const std::optional<editor::PageCell>& c) {
  if (!c) return nullptr;
  return {{"sheet", c->page.z}, {"side", c->page.si}, {"panel", c->page.i}, {"number", c->page.n},
          {"caption", c->caption}, {"w", c->w}, {"h", c->h}};
}

json pageRowsView(const json& a, const Engine::State& st) {
  // A missing zoom means 1; one that is present must be a valid number.
  double zoom = a.contains("zoom") ? numberArg(a, "zoom") : 1;
  json rows = json::array();
  for (const editor::PageRow& r :
       editor::pageRows(st.editor.cur(), viewArg(a), numberArg(a, "W"), numberArg(a, "H"), zoom)) {
    json cells = json::array();
    for (const auto& c : r.cells) cells.push_back(cellJson(c));
    rows.push_back({{"caption", r.caption}, {"cells", std::move(cells)}});
  }
  return rows;
}

// Page numbers count from one: with eight pages, 8 gives index 7, while 0 and 9 are refused. Only
// JSON integers pass, so 2.0 is refused too. The result refers into the vector, which must outlive
// it.
const model::Page& pageNumbered(const std::vector<model::Page>& pages, const json& n) {
  if (!n.is_number_integer() || n.get<long>() < 1 || n.get<long>() > static_cast<long>(pages.size()))
    throw Error(tx("No such page."));
  return pages[static_cast<size_t>(n.get<long>() - 1)];
}

// {pages: [two page numbers]}. One undo step; the selection and marks go.
void swapAction(Act& c) {
  model::Zine& z = c.st.editor.cur();
  // This list is taken before the swap and kept to the end, because a and b refer into it and the
  // toast names the pages by their old numbers.
  std::vector<model::Page> pages = model::zinePages(z);
  const json& two = arg(c.a, "pages");
  if (!two.is_array() || two.size() != 2) throw Error(tx("Choose two different pages."));
  const model::Page& a = pageNumbered(pages, two[0]);
  const model::Page& b = pageNumbered(pages, two[1]);
  if (a.n == b.n) throw Error(tx("Choose two different pages."));
  // The refusals above come before the first change, so a bad request leaves the zine as it was.
  // Checkpoints on both sides keep the swap apart from earlier edits.
  c.st.editor.checkpoint();
  model::swapPages(z, a, b);
  // Runs after the swap, when the new places are known, and before the closing checkpoint, so one
  // undo brings back the links as well.
  std::string unlinked = editor::unlinkedMessage(model::unlinkStrays(z));
  c.st.editor.work.reset();
  c.st.editor.checkpoint("swap pages");
  int total = static_cast<int>(pages.size());
  c.answer["toast"] = tx("Swapped {0} and {1}",
                         {editor::pageCaption(a.n, total), editor::pageCaption(b.n, total)}) +
                      (unlinked.empty() ? "" : "\n" + unlinked);
  c.answer["redraw"] = true;
}

// {panel?, w}: where the selected text sits on a page of the current side
// shown w points wide (by default the page its centre lies on), for the
// text editor laid over that page.
json textPlaceView(const json& a, const Engine::State& st) {
  const model::Text* t = editor::gestures::selectedText(st.editor);
  const model::Sheet* s = st.editor.currentSheet();
  if (!t || !s) throw Error(tx("Select a text first."));
  const model::Variant& v = model::sheetVariant(*s);
  // The text's x and y are fractions of the sheet, which is why they can pick a cell directly here
  // and are multiplied by the sheet's size further down.
  const long panel = a.contains("panel") ? indexArg(a, "panel") : model::cellAtFraction(v, t->x, t->y);
  if (panel < 0 || panel >= static_cast<long>(v.c * v.r)) throw Error(tx("No such page."));
  const double shownW = numberArg(a, "w");
  // Written as a negated comparison so that NaN would be refused along with zero and negative
  // widths.
  if (!(shownW > 0)) throw Error(tx("The drawing size is out of range."));
  const model::PanelGeo g = model::pgGeo(*s, s->shownSide, static_cast<int>(panel));
  const editor::PageOffset at = editor::pagePoint(g, shownW, t->x * s->pw, t->y * s->ph);
  // perMm is the shown scale: a page 100 mm wide shown 200 points wide gives 2 points per
  // millimetre.
  return {{"panel", panel}, {"x", at.dx}, {"y", at.dy}, {"turn", g.turn}, {"perMm", shownW / g.w}};
}

}  // namespace

// Turns an event on a shown page into one on its whole sheet. An event without a page is returned
// unchanged, so callers can pass every event through. The result no longer has a page, so passing
// it through again does nothing.
json sheetEventOfPage(const Engine::State& st, const json& event) {
  const json& page = member(event, "page");
  if (page.is_null()) return event;
  const model::Zine& z = st.editor.cur();
  long sheet = indexArg(page, "sheet"), side = indexArg(page, "side"), panel = indexArg(page, "panel");
  // The order matters: the sheet index must hold before the sheet is read, and the side and panel
  // limits come from that sheet's variant.
  if (sheet < 0 || sheet >= static_cast<long>(z.sheets.size())) throw Error(tx("No such sheet."));
  const model::Sheet& s = z.sheets[static_cast<size_t>(sheet)];
  const model::Variant& v = model::sheetVariant(s);
  if (side < 0 || side >= static_cast<long>(v.s.size())) throw Error(tx("No such side."));
  if (panel < 0 || panel >= static_cast<long>(v.c * v.r)) throw Error(tx("No such page."));
  model::Page p;
  p.z = static_cast<int>(sheet);
  p.si = static_cast<int>(side);
  p.i = static_cast<int>(panel);
  double shownW = numberArg(page, "w");
  if (!(shownW > 0)) throw Error(tx("The drawing size is out of range."));
  model::PanelGeo g = model::pgGeo(s, p.si, p.i);
  // A surface of one pixel per screen point at the page's shown scale, so
  // the tool's handles and drag distances keep their feel.
  const double perMm = shownW / g.w;
  json out = event;
  out.erase("page");
  out["sheet"] = sheet;
  // The whole sheet is scaled like the page. With a page 100 mm wide shown at 200 points, a sheet
  // 400 mm wide gets W = 800.
  out["W"] = s.pw * perMm;
  out["H"] = s.ph * perMm;
  out["k"] = 1;
  out["turned"] = false;
  // Events without a position keep their other fields only; one with x must bring y too. Since the
  // point and the surface use the same scale, x divided by W is still the fraction across the
  // sheet.
  if (event.contains("x")) {
    editor::SheetMm at = editor::sheetPoint(g, shownW, numberArg(event, "x"), numberArg(event, "y"));
    out["x"] = at.x * perMm;
    out["y"] = at.y * perMm;
  }
  return out;
}

void registerPageViewActions(Actions& actions, Views& views) {
  views["pageRows"] = pageRowsView;
  views["page.textPlace"] = textPlaceView;
  actions["page.swap"] = swapAction;
}

}  // namespace qf::api
