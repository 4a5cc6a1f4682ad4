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
//
// Drawing (draw): {"what": "diagram", fold, vi, side, ratio, width} draws one side of
// a fold diagram, width points wide and width × ratio high; {"what": "sheet", sheet,
// side, width} the current zine's sheet side as its fold diagram at the sheet's ratio.
#include <memory>
#include <string>

namespace qf::draw {
class Painter;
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
  // Draws onto any painter; answers "null" or {"error": …}.
  std::string draw(draw::Painter& painter, const std::string& requestJson);
  // The same drawing as a draw list (JSON array of operations) for the page to replay.
  std::string drawList(const std::string& requestJson);

  struct State;  // engine/api/engine_state.h

 private:
  std::unique_ptr<State> state_;
};

}  // namespace qf
