#pragma once
// The engine's front door: the page (through embind), the command line and
// the tests all talk to the engine through this class and nothing else.
//
// Every call takes and answers JSON text. A refused action answers
// {"error": reason} and changes nothing; exceptions never leave this class.
// When an action changed the settings object, its answer carries the whole
// new object under "settings" for the shell to store (the engine does no I/O).
//
// Actions (dispatch), each an object with "a" naming it:
//   settings.load   {s: object|null, lang: "en-US"}   read the stored settings once at
//                   start-up: migrate (m2), complete and clean the fold list z and the
//                   type-face list f; answers {settings}
//   list.toggle     {list: "z"|"f", id, on: 0|1}       answers {settings}
//   list.move       {list: "z"|"f", from: index, to: index}   answers {settings}
//   chooser.fold    {id}           choose a fold: variant 0, that fold's orientation for a new zine
//   chooser.variant {vi}
//   chooser.paper   {p}            a paper name (catalogue key or written custom size)
//   chooser.orientation {o: "p"|"l"}
//   chooser.name    {n}
//   paper.custom    {w, h, unit: "mm"|"in"}   validate and write a custom size; on success
//                   puts it first in cps and answers {paper, settings}
//   settings.set    {k, v}         one settings key (p, o, …); answers {settings}
//
// Views (view):
//   catalogue       {folds, papers, fonts}: the read-only catalogues in full
//   settings        the settings object
//   chooser         everything the new-zine chooser shows (see engine.cpp)
//   paperMenu       {current}: the groups and entries of the paper menu and the
//                   custom fields' starting unit and values
//   lists           {list: "z"|"f"}: the rows of Settings › Zine types or Fonts with
//                   their caption and hint
//
// Drawing (draw): {"what": "diagram", fold, vi, side, ratio, width} draws one side of
// a fold diagram, width points wide and width × ratio high.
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

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qf
