#pragma once
// The pointer, wheel and key events the page sends about a sheet, and what the
// engine answers it should do. Positions are sheet surface pixels of the
// current side (the page has already undone the view's scroll, zoom and
// 180° turn); distances the user feels are screen points, turned into
// surface pixels by `k`.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::editor::gestures {

struct SheetEvent {
  // down, move, up, cancel, hover, wheel, pinch, touch, key, keyup, frame, carry, settle
  std::string type;
  int sheet = -1;             // the sheet under the pointer (-1: none, or the current one)
  double W = 0, H = 0;        // the sheet's surface in pixels
  double k = 1;               // surface pixels per screen point
  double x = 0, y = 0;        // pointer, surface pixels
  double x2 = 0, y2 = 0;      // touch: the second finger
  double time = 0;            // ms, any steady clock
  int button = 0;             // 0 primary, 2 secondary
  int clicks = 1;             // 2 for a double click
  bool shift = false, alt = false, ctrl = false, meta = false;
  std::string over = "sheet";  // where the pointer is: sheet, pictures, join, none
  double dx = 0, dy = 0;       // wheel movement in screen points
  double scale = 1;            // pinch: scale since the pinch began
  std::string phase;           // pinch and touch: begin, change, end
  std::string key;             // key: the DOM key name ("Delete", "ArrowUp", "z", " ", …)
  bool turned = false;         // the view is turned 180°
  std::string photo;           // carry: the Pictures photo taken up
};

// Throws qf::Error for a malformed event.
SheetEvent readEvent(const nlohmann::json& event);

struct Effects {
  bool redraw = false;
  bool changed = false;        // the zine changed (a checkpoint follows the release)
  bool panel = false;          // the side panel shows something else
  std::string cursor;          // "", rotate, col-resize, row-resize, grabbing, copy, move
  nlohmann::json menu;         // a frame menu to open at {x, y} with its items
  std::string toast;
  int editText = -1;           // open the in-place editor of this text
  bool addText = false;        // T: add a text on the selected photo's panel and edit it
  double scrollX = 0, scrollY = 0;     // scroll the view, screen points
  double zoomView = 0;                 // zoom the view by this factor about the pointer
  bool turnView = false;
  bool drift = false;          // send "frame" events until told otherwise
  std::string pan;             // start, stop (tell the host about Space panning)
  bool pictures = false;       // rebuild the Pictures list
};

}  // namespace qf::editor::gestures
