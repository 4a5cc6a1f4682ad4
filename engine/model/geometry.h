#pragma once
// Where things lie on a sheet. A side drawn W × H pixels is a grid of c × r
// equal panels; each panel carries its frame inset by the frame's own spacing,
// which follows the finished page (a page printed upside down has its top
// spacing at the sheet's bottom). Everything here is a pure function of the
// document values; lengths in the document are millimetres, results in pixels
// unless a name says otherwise.
#include <array>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/model/folds.h"
#include "engine/model/zine.h"

namespace qf::model {

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  bool operator==(const Rect&) const = default;
};

// Quarter turns 0 … 3 of any angle, rounded to the nearest quarter.
int quarterTurns(double degrees);
// The turn of a panel as the catalogue prints it (0 or 180).
int panelTurn(const Sheet& sheet, int side, int panel);
// Column and row of a panel.
int panelColumn(const Variant& v, int panel);
int panelRow(const Variant& v, int panel);

// The frame's spacing in the page's directions (top, right, bottom, left), mm:
// `pp` when present, else four times `pd`, else the sheet's `pad`.
std::array<double, 4> pageSpacing(const Frame& frame, const Sheet& sheet);
// The same spacing in the sheet's directions for a panel turned by `turn`.
std::array<double, 4> sheetSpacing(const std::array<double, 4>& page, double turn);
// The gap between the parts of a split frame, mm: `pd`, else the sheet's
// `pad` (per-side `pp` never changes it).
double frameGap(const Frame& frame, const Sheet& sheet);
// Corner radius in mm: the frame's `rc`, else the sheet's.
double frameCornerMm(const Frame& frame, const Sheet& sheet);

// Pixels per millimetre for a side drawn W wide.
double pxPerMm(const Sheet& sheet, double W);

// The frame rectangle of a panel on a side drawn W × H.
Rect frameRect(const Sheet& sheet, int side, int panel, double W, double H);
// The whole panel (without spacing).
Rect panelRect(const Sheet& sheet, int panel, double W, double H);
// The corner radius as drawn in pixels: min(radius × u, w / 2, h / 2).
double frameRadius(const Sheet& sheet, int side, int panel, double W, double H);

// The panel under a point in pixels of a side drawn W × H, clamped into the grid.
int cellAt(const Variant& v, double W, double H, double px, double py);
// The same with sheet fractions (which panel a text belongs to).
int cellAtFraction(const Variant& v, double sx, double sy);

// A point in upright-page fractions.
struct PagePoint {
  double x = 0, y = 0;
};
// Sheet fractions to upright-page fractions of the page in `panel` (turned by `turn`), and back.
PagePoint toPg(const Variant& v, int panel, double turn, double sx, double sy);
PagePoint fromPg(const Variant& v, int panel, double turn, double u, double w);

// A panel in millimetres for the page views: centre, turn 0 … 359, and the
// page's width and height as read (swapped for turns of 90 and 270).
struct PanelGeo {
  double cx = 0, cy = 0;
  int turn = 0;
  double w = 0, h = 0;
};
PanelGeo pgGeo(const Sheet& sheet, int side, int panel);

// The printer trim box for "Fit inside printable area": margins `mg` (top,
// right, bottom, left) and `bleed` in mm. Nothing when the margins leave
// 10 mm or less either way.
struct TrimBox {
  double x = 0, y = 0, w = 0, h = 0;  // mm
  double bleed = 0;                   // mm
  double s = 1;                       // scale of the sheet into the box
};
std::optional<TrimBox> trimGeo(double pw, double ph, const std::array<double, 4>& mg, double bleed);
constexpr double defaultBleed = 1.5;
// The trim box the settings ask for (`mgOn`, `mg`, `bl`, with their
// defaults): nothing when fitting is off or the margins are too big.
std::optional<TrimBox> printTrim(const nlohmann::json& settings, double pw, double ph);

// The settings line under "Fit inside printable area" (translated).
std::string trimLine(bool on, const std::string& paper, double pw, double ph, const std::array<double, 4>& mg,
                     double bleed);
std::string trimLine(const nlohmann::json& settings, const std::string& paper, double pw, double ph);

}  // namespace qf::model
