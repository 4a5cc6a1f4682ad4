#pragma once
// Where things are on the current side, for the sheet tool's states.
#include <optional>
#include <string>

#include "engine/editor/editor_state.h"
#include "engine/editor/gestures/sheet_event.h"
#include "engine/model/geometry.h"

namespace qf::editor::gestures {

// The current sheet and side with the size the event was measured on.
struct Place {
  model::Zine* zine = nullptr;
  model::Sheet* sheet = nullptr;
  int sheetIndex = -1, side = 0;
  double W = 0, H = 0, k = 1;
  bool valid() const { return sheet && W > 0 && H > 0; }
  model::SheetSide& sideRef() const { return sheet->sides[static_cast<size_t>(side)]; }
};
Place currentPlace(EditorState& ed, const SheetEvent& ev);

struct Point {
  double x = 0, y = 0;
};
Point turn(double x, double y, double degrees);

// The selected frame part, when it exists (and optionally holds a photo).
model::Frame* selectedPart(const Place& p, const Selection& sel);
// The natural size of a photo, or 0 × 0 when unknown.
Size photoSize(const EditorState& ed, const std::string& id);
// A text's measured box in pixels (remembered from drawing, else estimated).
Size textBox(const EditorState& ed, const Place& p, int text);

// The selection box: centre, half sizes and angle, in sheet pixels.
struct Box {
  double cx = 0, cy = 0, hw = 0, hh = 0, angle = 0;
};
std::optional<Box> selectionBox(const EditorState& ed, const Place& p, const Selection& sel);
bool insideBox(const Box& b, double x, double y);

// Crop protection of a part in place, with its box and photo sizes.
void protect(const EditorState& ed, const Place& p, int panel, const std::string& path);

// Moves the selection by a pointer movement in sheet pixels (with snapping
// unless `free`); a photo's crop is protected after.
void moveBy(EditorState& ed, const Place& p, Moving& m, double dx, double dy, bool free);

}  // namespace qf::editor::gestures
