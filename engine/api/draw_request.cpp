/*
 * Turns a JSON drawing request into calls on a painter. The request's "what" picks a helper, which
 * checks its indexes and sizes, gathers images and options, and only then hands over to the
 * drawing or output code, so a refused request leaves the painter untouched. Sheet and page
 * drawings may work on a temporary copy of the zine that shows an unfinished change, while exports
 * read the editor's zine itself. Only a whole sheet drawn for editing answers anything back.
 */
#include "engine/api/draw_request.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/api/args.h"
#include "engine/draw/fold_diagram.h"
#include "engine/draw/markup_drawing.h"
#include "engine/editor/gestures/sheet_tool.h"
#include "engine/editor/markup_editor.h"
#include "engine/editor/spread_drop.h"
#include "engine/editor/panel/filters_panel.h"
#include "engine/looks/look_stack.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/folds.h"
#include "engine/model/zine.h"
#include "engine/output/duplex_page.h"
#include "engine/output/export_settings.h"
#include "engine/output/export_side.h"
#include "engine/output/test_page.h"

namespace qf::api {

using nlohmann::json;

namespace {

// Beyond this a surface would not fit in memory anyway; refusing it early
// keeps a mistyped width from running the drawing at all.
constexpr double kMaxSide = 100000;
// The side limit alone would admit 100000 × 100000, or 1e10 pixels; this area limit stops at, for
// example, 20000 × 20000.
constexpr double kMaxPixels = 400e6;

// The negated comparisons also refuse NaN, for which w > 0 is false; a plain w <= 0 test would let
// it through.
void checkSurface(double w, double h) {
  if (!(w > 0) || !(h > 0) || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels)
    throw Error(tx("The drawing size is out of range."));
}

// The index is checked against the zine passed in, which must be the one drawn, be it the editor's
// own or a working copy. The range test runs on the long, before the narrowing to int.
int sheetOf(const json& req, const model::Zine& z) {
  long si = indexArg(req, "sheet");
  if (si < 0 || si >= static_cast<long>(z.sheets.size())) throw Error(tx("No such sheet."));
  return static_cast<int>(si);
}

int sideOf(const json& req, const model::Sheet& sheet) {
  long s = indexArgOr(req, "side", 0);
  if (s < 0 || s >= static_cast<long>(sheet.sides.size())) throw Error(tx("No such side."));
  return static_cast<int>(s);
}

// A missing optional size answers nullopt. A missing required one fails the object test instead,
// so with `required` set the result always holds a value.
std::optional<draw::PictureSize> pictureSize(const json& entry, const char* key, bool required) {
  const json& v = member(entry, key);
  if (v.is_null() && !required) return std::nullopt;
  if (!v.is_object()) throw Error(tx("Argument {0} must be an object.", {key}));
  draw::PictureSize s{numberArg(v, "w"), numberArg(v, "h")};
  if (!(s.w > 0) || !(s.h > 0) || s.w > 1e6 || s.h > 1e6) throw Error(tx("The drawing size is out of range."));
  return s;
}

// A photo under a stack is drawn from the filtered copy of that stack's key.
std::string photoLookKey(const model::Look& stack, const std::string&) { return looks::stackKey(stack); }

// The on-screen choices of picture: previews stand in for big photos, and a
// thumbnail while a preview is being made. The caller may switch them off.
draw::DrawOptions screenOptions(const json& req) {
  draw::DrawOptions o;
  o.previews = flagArgOr(req, "previews", true);
  o.screen = flagArgOr(req, "screen", true);
  o.fast = flagArgOr(req, "fast", false);
  o.emptyPlaceholders = flagArgOr(req, "placeholders", false);
  o.noMarkup = flagArgOr(req, "noMarkup", false);
  o.lookKey = photoLookKey;
  return o;
}

// The zine the screen shows: the current one, or while the Filters window is
// open a copy (kept in `working`) with the window's working stack in place.
const model::Zine& shownZine(const Engine::State& st, std::optional<model::Zine>& working) {
  if (st.filtersWorking.is_null()) return st.editor.cur();
  working = editor::panel::withWorkingStack(st.editor.cur(), st.filtersWorking);
  // The reference points into the caller's `working`, which must therefore outlive the drawing.
  return *working;
}

// Needs no zine, since the fold comes from the built-in table. The ratio is height over width:
// width 100 with ratio 1.5 gives a surface 150 high.
void drawDiagram(draw::Painter& p, const json& req) {
  std::string id = stringArg(req, "fold");
  const model::Fold* f = model::findFold(id);
  if (!f) throw Error(tx("Unknown fold: {0}", {id}));
  long vi = indexArgOr(req, "vi", 0);
  if (vi < 0 || vi >= static_cast<long>(f->v.size())) throw Error(tx("No such variant."));
  const model::Variant& v = f->v[static_cast<size_t>(vi)];
  long side = indexArgOr(req, "side", 0);
  if (side < 0 || side >= static_cast<long>(v.s.size())) throw Error(tx("No such side."));
  double ratio = numberArg(req, "ratio"), width = numberArg(req, "width");
  if (!(ratio > 0) || ratio > 100) throw Error(tx("The drawing size is out of range."));
  checkSurface(width, width * ratio);
  draw::foldDiagramSide(p, v, static_cast<int>(side), ratio, width);
}

// The selection, drop highlight, snap and split lines of the sheet being
// edited; k is surface pixels per screen point.
draw::DrawState editingMarks(const json& req, const Engine::State& st, int sheet, int side) {
  // The key is looked for first because operator[] on a const json must not be given a missing
  // key. Absent or null means one pixel a point.
  double k = req.contains("k") && !req["k"].is_null() ? numberArg(req, "k") : 1;
  if (!(k > 0) || k > 100) throw Error(tx("The drawing size is out of range."));
  return editor::gestures::drawState(st.editor, sheet, side, k);
}

SideLearnt drawSheet(draw::Painter& p, const json& req, const Engine::State& st) {
  std::optional<model::Zine> working;
  const model::Zine& z = shownZine(st, working);
  int sheet = sheetOf(req, z);
  const model::Sheet& s = z.sheets[static_cast<size_t>(sheet)];
  int side = sideOf(req, s);
  double W = numberArg(req, "width");
  // The height follows from the paper, so the caller cannot distort the sheet: 600 pixels across a
  // 297 × 210 mm sheet give about 424 down.
  double H = W * s.ph / s.pw;
  checkSurface(W, H);
  draw::ImageTable images = imageTableArg(req, "images");
  bool editing = flagArgOr(req, "editing", false);
  draw::DrawState marks = editing ? editingMarks(req, st, sheet, side) : draw::DrawState{};
  draw::SideDrawn drawn = draw::drawSide(p, z, sheet, side, W, H, editing, screenOptions(req), marks, images);
  // The scale is pixels per millimetre, here the width over the paper width: 600 / 297 is about
  // 2.02.
  return {sheet, side, W / s.pw, std::move(drawn.textBoxes)};
}

void drawPage(draw::Painter& p, const json& req, const Engine::State& st) {
  std::optional<model::Zine> working;
  // A photo carried over a join: the two pages as the drop would leave them.
  const json& spread = member(req, "spread");
  if (!spread.is_null()) working = editor::spreadPreview(st.editor, pairArg(spread), stringArg(spread, "photo"));
  // A carried photo's preview wins over the Filters window's copy; the two are not combined.
  // Sheet, side and panel are then checked against whichever zine was chosen.
  const model::Zine& z = working ? *working : shownZine(st, working);
  int sheet = sheetOf(req, z);
  const model::Sheet& s = z.sheets[static_cast<size_t>(sheet)];
  int side = sideOf(req, s);
  long panel = indexArg(req, "panel");
  // Panels count from 0 to c × r - 1, so a fold of eight refuses panel 8.
  if (panel < 0 || panel >= static_cast<long>(model::sheetVariant(s).c * model::sheetVariant(s).r))
    throw Error(tx("No such page."));
  double px = numberArg(req, "px");
  // The limit is taken for a square of px by px, whatever shape the page has.
  checkSurface(px, px);
  draw::ImageTable images = imageTableArg(req, "images");
  bool editing = flagArgOr(req, "editing", false);
  // Live: the side being edited as the page views show it, marks and all.
  bool live = editing && flagArgOr(req, "live", false);
  // A request for live without editing gets no marks, as `live` needs both flags.
  draw::DrawState marks = live ? editingMarks(req, st, sheet, side) : draw::DrawState{};
  draw::pageCanvas(p, z, sheet, side, static_cast<int>(panel), px, editing, live, screenOptions(req), marks, images);
}

void drawExport(draw::Painter& p, const json& req, const Engine::State& st) {
  // Taken straight from the editor, so the working stack of an open Filters window does not reach
  // an export.
  const model::Zine& z = st.editor.cur();
  int sheet = sheetOf(req, z);
  const model::Sheet& s = z.sheets[static_cast<size_t>(sheet)];
  int side = sideOf(req, s);
  // A local copy: switching off the fit below affects this drawing alone and leaves the stored
  // settings as they are.
  output::ExportSettings es = output::exportSettings(st.settings);
  // The project file's preview pages show the sheet as laid out, never fitted to a printer.
  if (!flagArgOr(req, "fit", true)) es.mgOn = false;
  double dpi = req.contains("dpi") && !req["dpi"].is_null() ? numberArg(req, "dpi") : es.dpi;
  if (!(dpi >= 10) || dpi > 1200) throw Error(tx("The drawing size is out of range."));
  draw::SideSurface size = draw::renderSize(s, dpi);
  // The dpi range alone is not enough: a sheet 1000 mm square at 1200 dpi would be about 47000
  // pixels a side, far over the area limit.
  checkSurface(size.w, size.h);
  // Here "previews" is a number from 0 to 2, not the on/off flag that the screen drawings read
  // under the same name.
  long previews = indexArgOr(req, "previews", 0);
  if (previews < 0 || previews > 2) throw Error(tx("Argument {0} must be a whole number.", {"previews"}));
  draw::ImageTable images = imageTableArg(req, "images");
  // Only the look key is set; the screen flags of the request are not read for an export.
  draw::DrawOptions looked;
  looked.lookKey = photoLookKey;
  output::drawExportSide(p, z, sheet, side, dpi, es, images, static_cast<int>(previews), looked);
}

void drawMarkup(draw::Painter& p, const json& req, const Engine::State& st) {
  // An editor opened on another zine counts as closed, so its strokes cannot be drawn over this
  // one.
  if (!st.markup || !st.markup->on(st.editor.currentZine())) throw Error(tx("The markup editor is not open."));
  double w = numberArg(req, "w"), h = numberArg(req, "h");
  checkSurface(w, h);
  std::optional<model::Stroke> live;
  // With points in the request, the stroke still being drawn is built with the tool from the
  // settings and passed along with the finished ink; without them only the finished ink is drawn.
  if (req.contains("pts")) live = editor::gestureStroke(editor::markupTool(st.settings.value("mkT", json())), editor::markupSamples(arg(req, "pts")));
  draw::inkLayer(p, st.markup->ink(live), w, h);
}

void drawTest(draw::Painter& p, const Engine::State& st) {
  output::drawTestPage(p, output::testPage(st.editor.currentSheet(), st.settings, st.lang));
}

}  // namespace

// An absent or null table is accepted and comes back empty, which makes the photos draw as missing
// ones. One malformed entry refuses the whole request.
draw::ImageTable imageTableArg(const json& a, const char* key) {
  draw::ImageTable table;
  const json& v = member(a, key);
  if (v.is_null()) return table;
  if (!v.is_object()) throw Error(tx("Argument {0} must be an object.", {key}));
  for (auto it = v.begin(); it != v.end(); ++it) {
    const json& e = it.value();
    if (!e.is_object()) throw Error(tx("Argument {0} must be an object.", {key}));
    draw::PhotoPixels px;
    // Can be dereferenced directly because a required size either holds a value or throws.
    px.full = *pictureSize(e, "full", true);
    px.preview = pictureSize(e, "preview", false);
    px.thumbnail = pictureSize(e, "thumbnail", false);
    px.previewPending = flagArgOr(e, "previewPending", false);
    table.emplace(it.key(), px);
  }
  return table;
}

std::optional<SideLearnt> drawRequest(draw::Painter& p, const json& req, const Engine::State& st) {
  std::string what = stringArg(req, "what");
  if (what == "diagram") {
    drawDiagram(p, req);
  } else if (what == "sheet") {
    SideLearnt learnt = drawSheet(p, req, st);
    // Without editing the learnt geometry is dropped, so a plain drawing does not replace what the
    // editor keeps for hit tests.
    if (flagArgOr(req, "editing", false)) return learnt;
  } else if (what == "page") {
    drawPage(p, req, st);
  } else if (what == "exportSide") {
    drawExport(p, req, st);
  } else if (what == "markup") {
    drawMarkup(p, req, st);
  } else if (what == "testPage") {
    drawTest(p, st);
  } else if (what == "duplexPage") {
    // A duplex page has just two sides and no sheet of the zine to check against, so the range is
    // fixed here.
    const long side = indexArgOr(req, "side", 0);
    if (side < 0 || side > 1) throw Error(tx("No such side."));
    output::drawDuplexSide(p, output::duplexPage(st.editor.currentSheet(), st.settings, st.lang),
                           static_cast<int>(side));
  } else {
    throw Error(tx("Nothing to draw."));
  }
  return std::nullopt;
}

}  // namespace qf::api
