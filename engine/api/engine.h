#pragma once
// The engine's front door: the page (through embind), the command line and
// the tests all talk to the engine through this class and nothing else.
//
// Every call takes and answers JSON text. A refused action answers
// {"error": reason} and changes nothing; exceptions never leave this class.
// When an action changed the settings object, its answer carries the whole
// new object under "settings" for the shell to store (the engine does no I/O).
// Other answer fields the page acts on: "toast" (a short message), "ask"
// ({title, message, button}: ask, and on confirmation send the same action
// again with "confirmed": true), "rename" ("zine": open the zine's name for
// editing now), "chooser" (true: show the new-zine chooser).
//
// The engine has no clock and no randomness: the page adds "now" (ms since
// 1970) and "rnd" (random base-36 characters) to every action; actions that
// need them (zine.start, zine.open, sheet.add) are refused without them.
//
// Actions (dispatch), each an object with "a" naming it:
//   settings.load   {s: object|null, lang: "en-US"}   read the stored settings once at
//                   start-up: migrate (m2), complete and clean the fold list z and the
//                   type-face list f, drop values that do not fit; answers {settings}
//   settings.set    {k, v}         one settings key (p, o, …; null: back to the default);
//                   answers {settings}
//   list.toggle     {list: "z"|"f", id, on: 0|1}       answers {settings}
//   list.move       {list: "z"|"f", from: index, to: index}   answers {settings}
//   chooser.fold    {id}           choose a fold: variant 0, that fold's orientation for a new zine
//   chooser.variant {vi}
//   chooser.paper   {p}            a paper name (catalogue key or written custom size)
//   chooser.orientation {o: "p"|"l"}
//   chooser.name    {n}
//   paper.custom    {w, h, unit: "mm"|"in"}   validate and write a custom size; on success
//                   puts it first in cps and answers {paper, settings}
//   tx.use          {lang, table: {English: translation}}   the language table for this run
//   zine.start      {fold, vi, paper, o: "p"|"l", name, add}   a new zine (or, with add and a
//                   zine open, a sheet appended to it); clears the chooser's name; answers
//                   {rename: "zine"} for a zine started without a name
//   zine.open       {manifest: object|text, photos?: {id: {type, size}}}   a manifest as a
//                   new current zine; with photos, Pictures entries not in it are left out
//   zine.switch {zine}  zine.close {zine}  zine.move {from, to}  zine.rename {name}
//   zine.paper      {p}            every sheet's paper; answers {toast}
//   zine.saved      {zine, sig}    the store saved that zine with that signature
//   sheet.add                      "+ New sheet"; answers {chooser: true} when no zine is open
//   sheet.delete    {sheet, confirmed?}   answers {ask} for a changed sheet until confirmed;
//                   the last sheet is never deleted
//   sheet.move {from, to}  sheet.rename {sheet, name}  sheet.activate {sheet}
//   side.show       {sheet, side}  show that side of that sheet (which becomes current)
//   page.land       {start: bool}  the start page over the open zines, or the editor
//
// Actions (dispatch), editing the current side:
//   checkpoint      {label?}       record an undo step when the zine changed since the last
//                   one; answers {step, pictures?} (pictures: rebuild the Pictures list)
//   undo, redo      answers {toast: "Undone: …"|"Redone: …", sheet, side?, redraw} or
//                   nothing more when there is no step
//   frame.select    {panel, path?} | {text} | {}   the selection; answers {done, selection}
//   frame.split {dir: "x"|"y"}  frame.join  frame.clear  frame.copy  frame.paste
//   frame.menu {id}  frame.crop {op: reset|fill|fit|flip, w?, h?}  text.add  text.move {text, x, y}
//                   act on the selection; each answers {done, selection, redraw}
//   photo.sizes     {sizes: {id: {w, h}}}   natural photo sizes for crops and handles
//
// Pointer (pointer): one event {t: down|move|up|cancel|hover|wheel|pinch|touch|key|keyup|
// frame|carry|settle, sheet, W, H, k, x, y, x2?, y2?, time, button, clicks, shift, alt, ctrl, meta,
// over: sheet|pictures|join|none, dx, dy, scale, phase, key, turned, photo}, positions in
// sheet surface pixels; answers {state, selection, sheet, redraw?, changed?, panel?,
// cursor?, menu?: {x, y, items}, toast?, editText?, scroll?: {x, y}, zoomView?, turnView?,
// drift?, pan?: start|stop, pictures?, active?}.
//
// Views (view):
//   catalogue       {folds, papers, fonts}: the read-only catalogues in full
//   settings        the settings object as stored; {full: true}: with every default filled in
//   chooser         everything the new-zine chooser shows (see engine.cpp)
//   paperMenu       {current}: the groups and entries of the paper menu and the
//                   custom fields' starting unit and values
//   lists           {list: "z"|"f"}: the rows of Settings › Zine types or Fonts with
//                   their caption and hint
//   tabs            {zines: [{name, current, dirty}], startPage, sheets: [{name, current,
//                   untouched}], zine: index|null, sheet: index|null}
//   editor          {zine, name, sheets: [{name, fold, foldName, variant, vi, paper, o, pw, ph,
//                   sides, side, spine, heading}], sheet, side}
//   manifest        {zine?, now}: the zine's manifest object (default: the current zine)
//   sig             {zine?}: {sig, dirty}
//   summary         {zine?}: {sheets, pages, folds, paper, pics}
//   drawState       {sheet, side, k?}: the editing marks a drawing of that side shows
//   selection       {selection, state}: the selection and the sheet tool's active state
//   undo            {undo, redo}: the current zine's step counts
//
// Views (view), for output:
//   pages           {zine?}: [{sheet, side, panel, label, rank, number}], every page of the
//                   zine in reading order (number from 1)
//   exportPlan      {sheets?: [index], destination: "save"|"print"|"share", name?}: the
//                   export's pages {pages: [{sheet, side, pre, w, h, pw, ph, q, busy}],
//                   duplex, stem, file} at the settings' resolution; sheets default to the
//                   sheet being edited
//   testPage        the printer test page for the sheet being edited (or the default
//                   paper): {paper, pw, ph, w, h, name, plan}, plan as exportPlan's with
//                   the page as its one pre-drawn page
//
// Drawing (draw, drawList), each request an object with "what":
//   diagram         {fold, vi?, side?, ratio, width}: one side of a fold diagram, width
//                   points wide and width × ratio high
//   sheet           {sheet, side?, width, editing?, k?, images?}: a side of the current
//                   zine's sheet, width pixels wide and width × ph / pw high; editing, the
//                   editor's marks on the side being edited (k: surface pixels per screen
//                   point, default 1), and its text boxes are kept for hit tests
//   page            {sheet, side?, panel, px, editing?, live?, k?, images?}: one upright
//                   page, px pixels on its long side; live (with editing): the side being
//                   edited as the page views show it, with the editor's marks
//   exportSide      {sheet, side?, dpi?, previews?: 0|1|2, images?}: a side as it goes into
//                   the export, at dpi (default: the settings') on a surface of renderSize
//   testPage        the printer test page at 300 dpi
// Sheet and page take {previews, screen, fast, placeholders} (default true, true, false,
// false) to choose which pictures stand in for photos. images: {id: {full: {w, h},
// preview?: {w, h}, thumbnail?: {w, h}, previewPending?}}, the pictures the caller holds;
// a photo without an entry draws as a missing one.
//
// Actions and views (dispatch, view), for taking files into Pictures:
//   pictures.sort   {files: [{name, path?, type?, size}], sizes?: {photo id: size of its
//                   kept bytes}}   answers {hidden, already,
//                   alreadyMessage, projects, pictures, pdfs, skipped, skippedMessage,
//                   nothingLeft, onlyProjects, runs: [{kind, files}], next: {step:
//                   stop|style|ask|add, message, question, button}}, indices into files
//   pictures.add    {records: [{name, type, size, w, h, cd?, ft?, turl?}]}   new Pictures
//                   entries in the current zine (cd: camera date, ft: file time, ms);
//                   answers {ids, previews: [bool]}
//   pictures.text   (view) {adding: [done, total]} | {unread: [name, reason]}: the text
//
// The .zine project file (view and bytes):
//   zinePlan        (view) {zine?}: {sides: [{sheet, side, key, sig, draw, w, h}], thumbnail:
//                   {side, sig, px}|null, cover: {sheet, side, panel, px, sig}|null, dpi,
//                   toDraw}: the preview pages to draw before zineBlob (draw: true), each as
//                   draw {what: exportSide, sheet, side, dpi, previews: 1, fit: false}, JPEG
//                   quality 0.85; the thumbnail from the first side's drawing scaled to at
//                   most px on its longer side, a JPEG data URL of quality 0.82; the cover as
//                   draw {what: page, sheet, side, panel, px}, a JPEG data URL of quality 0.8
//   zineBlob(request, bytes) {zine?, name?, now, sides: [{key, sig, w, h, n}], th?: {sig, url},
//                   tc?: {sig, url}, photos: [{id, n}]}, bytes the sides' JPEGs then the photos'
//                   kept bytes, joined in that order: the file in `out` and {type, th, tc, info};
//                   {redraw: true} and nothing in `out` when a side changed since its plan
//                   (ask zinePlan again). Sides drawn before are kept and not asked for again.
//   zineRead(file, full) {manifest, photos: [{n}]} with the photos' bytes (full only) joined in
//                   `out`; a file it cannot read answers {error: "Could not open project: …"}
//
// Bytes: pdf(pagesJson, jpegs) lays out the export PDF from {"pages": [{w, h, pw, ph, n}]}
// and the pages' JPEGs joined in that order. exifDate(bytes): the camera date (ms, 0 for
// none) in the first 262144 bytes of a file.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qf::draw {
class Painter;
struct TextStyle;
}

namespace qf {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  std::string dispatch(const std::string& actionJson);
  std::string view(const std::string& name, const std::string& argsJson);
  // A pointer, wheel or key event on the current sheet; answers the effects
  // (redraw, cursor, menu, toast, selection, …) or {"error": …}.
  std::string pointer(const std::string& eventJson);
  // Draws onto any painter; answers "null" or {"error": …}.
  std::string draw(draw::Painter& painter, const std::string& requestJson);
  // How a draw list measures text: the width of one line as the backend that
  // replays the list would set it. Empty: a rough estimate.
  using TextMeasure = std::function<double(std::string_view utf8, const draw::TextStyle& style)>;
  // The same drawing as a draw list (JSON array of operations) for the page to replay.
  std::string drawList(const std::string& requestJson, const TextMeasure& measure = {});
  // The export PDF into `out`; answers "null", or {"error": …} with `out` empty.
  std::string pdf(const std::string& pagesJson, std::span<const std::uint8_t> jpegs, std::vector<std::uint8_t>& out);

  // The .zine project file, as the listing above says.
  std::string zineBlob(const std::string& requestJson, std::span<const std::uint8_t> bytes,
                       std::vector<std::uint8_t>& out);
  std::string zineRead(std::span<const std::uint8_t> file, bool full, std::vector<std::uint8_t>& out);

  struct State;  // engine/api/engine_state.h

 private:
  std::unique_ptr<State> state_;
};

}  // namespace qf
