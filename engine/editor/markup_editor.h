#pragma once
// The full-window markup editor's state and rules: the page it draws on, the
// tool taken from the settings, the strokes a gesture makes, the whole-line
// eraser's reach, the page's own stroke undo, and the ink of every side kept
// from its opening so that Cancel puts it all back. Every stroke is set in
// the zine at once; closing with changes is one undo step.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/model/reading_order.h"
#include "engine/model/zine.h"

namespace qf::editor {

// The settings' `mkT`, each value brought into its range.
struct MarkupTool {
  std::string k = "pen";  // pen, marker, pencil, erase
  std::string c = "#1E1A16";
  double w = 6;            // 1 … 40
  std::string er = "px";  // px: rub out, obj: whole line
  double ew = 20;          // 4 … 80
};
MarkupTool markupTool(const nlohmann::json& mkT);
nlohmann::json markupToolJson(const MarkupTool& t);
// A choice in the tool bar ({k}, {c}, {w}, {er} or {ew}): a colour or size
// while erasing goes back to the pen, an eraser mode makes the eraser the tool.
MarkupTool chooseTool(MarkupTool t, const nlohmann::json& choice);

// One pointer sample: position as fractions of the page, the pen's own
// pressure (0 … 1) and whether it came from a stylus.
struct MarkupSample {
  double x = 0, y = 0, pressure = 0.5;
  bool stylus = false;
};
// Samples as the page sends them, [[x, y, pressure, stylus]]; throws on any other form.
std::vector<MarkupSample> markupSamples(const nlohmann::json& pts);
// The stroke a gesture's samples make with the tool; none for the whole-line
// eraser, which draws nothing.
std::optional<model::Stroke> gestureStroke(const MarkupTool& tool, const std::vector<MarkupSample>& samples);

// Sets a page's markup: an entry with strokes or a picture, else no entry
// (and no `ink` on a side left without entries).
void inkSet(model::Sheet& sheet, int side, int panel, std::vector<model::Stroke> strokes,
            std::optional<std::string> picture);

class MarkupEditor {
 public:
  // Opens on page `n` (1-based in reading order) of the zine.
  MarkupEditor(const model::Zine& zine, int n);

  // Whether it draws on this zine: it never leaves the one it opened on,
  // so that what it kept of one zine's ink never lands on another's.
  bool on(const model::Zine* zine) const { return zine && zine->openKey == zineKey_; }
  int page() const { return n_; }
  const model::Page& where() const { return at_; }
  // The page's markup as it stands, with `extra` drawn after its strokes.
  model::Ink ink(const std::optional<model::Stroke>& extra = std::nullopt) const;
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  bool changed() const { return changed_; }

  // Loads another page (the changes so far stay in the zine).
  void go(const model::Zine& zine, int n);
  // A gesture starts: the strokes as they are become an undo entry.
  void down();
  // A gesture ends, with the stroke it drew if any; an entry that changed
  // nothing is dropped. The page's markup is set in the zine.
  void up(model::Zine& zine, const std::optional<model::Stroke>& stroke);
  // The whole-line eraser at (x, y) in page fractions on a page shown
  // w × h screen pixels: every drawn stroke within reach goes. True when any did.
  bool rub(model::Zine& zine, double x, double y, double w, double h);
  void stepUndo(model::Zine& zine);
  void stepRedo(model::Zine& zine);
  // Every side's ink as it was at the opening.
  void putBack(model::Zine& zine) const;

 private:
  std::string zineKey_;
  std::vector<std::vector<std::map<int, model::Ink>>> opened_;  // by sheet, side
  int n_ = 1;
  model::Page at_;
  std::vector<model::Stroke> strokes_;
  std::optional<std::string> picture_;
  std::vector<std::vector<model::Stroke>> undo_, redo_;
  bool changed_ = false;

  void set(model::Zine& zine);
};

}  // namespace qf::editor
