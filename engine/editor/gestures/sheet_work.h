#pragma once
// What the pointer and the keys are doing on the current side: the selection,
// the gesture in progress (one state of a small machine), the photo
// clipboard and what the editor learnt from drawing (photo and text sizes).
// Plain values, so the engine's state stays copyable.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/model/spans.h"
#include "engine/model/zine.h"

namespace qf::editor::gestures {

// Nothing, a frame part, or a text of the current side.
struct Selection {
  int panel = -1;
  std::string path;
  int text = -1;
  bool isPart() const { return panel >= 0; }
  bool isText() const { return text >= 0; }
  bool empty() const { return !isPart() && !isText(); }
  bool operator==(const Selection&) const = default;
};

struct PhotoClip {
  std::string id;
  double x = 0, y = 0, z = 1, r = 0;
};

struct Crop {
  double x = 0, y = 0, z = 1, r = 0;
};

struct Size {
  double w = 0, h = 0;
};

// Pressed on the selection, not moved yet.
struct Pointing {
  double x = 0, y = 0;           // sheet pixels at pointer down
  bool textWasSelected = false;  // a click on it again opens the text editor
  Crop start;                    // the selected photo's crop at pointer down
};

// A text's centre or a photo's crop following the pointer. The unsnapped
// position is kept apart, so a snapped value lets go once the pointer leaves.
struct Moving {
  bool photo = false;
  double rawX = 0, rawY = 0;  // text: sheet fractions; photo: crop offset
  Crop start;                 // a photo's crop at pointer down
  double downX = 0, downY = 0;  // the pointer at pointer down, sheet pixels
  double lastX = 0, lastY = 0, lastTime = 0;
  double vx = 0, vy = 0;  // smoothed, screen points per millisecond
};

struct Turning {
  double cx = 0, cy = 0;  // the selection box's centre, sheet pixels
  double startAngle = 0;  // the pointer's angle at pointer down, degrees
  double startValue = 0;  // the text's `rot` or the photo's `r`
};

struct DividerDrag {
  int panel = 0;
  std::string path;
  bool snapped = false;
};

// Where a carried photo came from.
struct CarrySource {
  int sheet = 0, side = 0, panel = 0;
  std::string path;
};

struct Carrying {
  std::string id;
  std::optional<CarrySource> from;  // nothing: from Pictures
  // The current target on the current side, if any.
  int panel = -1;
  std::string path;
  char edge = 0;
  bool overJoin = false;
};

// A released fast move gliding on, or the view panned with Space held.
struct Drifting {
  Moving move;
  bool view = false;
  double tau = 70;
  double lastTime = 0;
};

struct Panning {
  double lastX = 0, lastY = 0, lastTime = 0;
  double vx = 0, vy = 0;
};

// Two fingers on a touch screen.
struct TouchPinch {
  bool onPhoto = false;
  double startDistance = 1;
  double m0x = 0, m0y = 0;  // the fingers' midpoint at the start, in the part's own units
  Crop start;
  double lastFactor = 1;
};

struct Idle {};

using ToolState = std::variant<Idle, Pointing, Moving, Turning, DividerDrag, Carrying, Drifting, Panning>;

struct SheetWork {
  Selection sel;
  ToolState state;
  bool snapV = false, snapH = false;  // snap lines through the selection
  bool active = false;                // a crop changed since the last pointer up
  std::optional<DividerDrag> hoverLine;
  bool spaceHeld = false;
  bool pinching = false, pinchOnPhoto = false;
  double pinchScale = 1;
  std::optional<TouchPinch> touch;

  // Kept while the program runs, whatever else is cleared.
  std::optional<PhotoClip> clipboard;
  std::map<std::string, Size> photoSizes;  // natural sizes by photo id
  // Measured text boxes in millimetres, by sheet undo key then side.
  std::map<std::string, std::map<int, std::vector<Size>>> textBoxes;

  // Clears the selection, the gesture and the marks; keeps what was learnt.
  void reset() {
    sel = {};
    state = Idle{};
    snapV = snapH = active = false;
    hoverLine.reset();
    pinching = false;
    touch.reset();
  }
};

// The natural photo sizes learnt so far, as the links between pages ask for them.
inline model::SizeOf spanSizes(const SheetWork& work) {
  return [&work](const std::string& id) -> std::optional<model::NaturalSize> {
    auto it = work.photoSizes.find(id);
    if (it == work.photoSizes.end()) return std::nullopt;
    return model::NaturalSize{it->second.w, it->second.h};
  };
}

}  // namespace qf::editor::gestures
