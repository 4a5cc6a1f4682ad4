#pragma once
// The side panel's view of one frame part and the rules its controls follow:
// the crop sliders' ranges, spacing for all sides or each side, corners, and
// handing a frame's border over to the page or to every matching sheet.
// Spacing and corners always belong to the whole frame (the top of its split
// tree); the crop belongs to the part that holds the photo.
#include <array>
#include <string>

#include "engine/editor/panel/page_panel.h"
#include "engine/model/zine.h"

namespace qf::editor::panel {

// Zoom as a share (1 = the photo just covers the part), turn in degrees,
// the rest in millimetres.
inline constexpr SliderRange zoomRange{0.1, 20, 0.01};
inline constexpr SliderRange turnRange{-180, 180, 1};
inline constexpr SliderRange spacingRange{0, 20, 0.5};
inline constexpr SliderRange sideRange{0, 30, 0.5};
inline constexpr SliderRange cornerRange{0, 20, 0.5};

// Everything the Selection section shows for a frame part.
struct FramePanel {
  std::string header;     // "Page 3", or the page's translated label
  std::string photo;      // the part's photo id; empty for an empty part
  std::string name;       // the photo's name, or "Empty frame"
  std::string pieceLine;  // for a cover piece (`mo`), else empty
  double z = 1, r = 0;
  int turn = 0;           // the panel's turn, the base the photo's angle snaps from
  bool half = false;      // a part of a split frame ("Join halves")
  double w = 0, h = 0;    // the part's size in millimetres
  bool eachSide = false;  // `pp` present
  double spacing = 0;     // the spacing in force (own `pd` or the sheet's `pad`)
  std::array<double, 4> sides{};  // top, right, bottom, left on the finished page
  double corners = 0;     // the corner radius in force
  bool ownSpacing = false, ownCorners = false;
  bool turned = false;    // the panel prints rotated
};

// The panel of a part; throws qf::Error when the sheet, side, panel or path does not exist.
FramePanel framePanel(const model::Zine& zine, int sheet, int side, int panel, const std::string& path);

// "Page " + label for a numbered page, otherwise the label translated.
std::string pageHeader(const std::string& label);
// "Split image · piece k+1 of C×R · row …, column …".
std::string pieceLine(const model::CoverPiece& mo);

// Sets `z` ('z') or `r` ('r') within its slider's range. False for another field.
bool setCropField(model::Frame& part, char field, double value);

// "Each side" starts from the spacing in force on all four sides; "All" drops `pp`.
void setEachSide(model::Frame& frame, const model::Sheet& sheet, bool each);
void setSpacing(model::Frame& frame, double mm);
// One side (0 top … 3 left) of `pp`, which starts from the spacing in force when absent.
void setSide(model::Frame& frame, const model::Sheet& sheet, int side, double mm);
void setCorners(model::Frame& frame, double mm);
// The sheet's spacing and corners apply again.
void usePageSettings(model::Frame& frame);

// Gives this frame's `pd`, `pp` and `rc` to the frame on the same side and
// panel of every other sheet with the same fold and variant. Answers how many
// sheets took them.
int copyToAllSheets(model::Zine& zine, int sheet, int side, int panel);

}  // namespace qf::editor::panel
