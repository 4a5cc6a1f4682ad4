#pragma once
// One image across covers: the front covers of C × R sheets, laid side by
// side in a grid, together show one photo. Pure geometry over the document
// values (millimetres, photo pixels) and the two edits that write it.
#include <array>
#include <optional>
#include <string>

#include "engine/model/zine.h"

namespace qf::model {

// The split settings; the window keeps them per zine while the program runs.
struct CoverSplit {
  int C = 4, R = 4;       // columns and rows, 1 … 40
  std::string id;         // the photo
  double b = 0, rd = 0;   // space around the image and corner rounding on each cover, mm
  double zm = 1;          // 1: the photo just covers the whole grid
  double ox = 0, oy = 0;  // the image centre's offset from the grid's centre, fractions of its size
  double rt = 0;          // the image's turn, degrees
};

inline constexpr int kMostCoverCells = 40;
inline constexpr double kLeastCoverZoom = 0.3, kMostCoverZoom = 8;
inline constexpr double kMostCoverSpace = 30, kMostCoverRounding = 20;

// Brought into range (a turn into −180 … 180); a photo id is left as it is.
CoverSplit clampedSplit(CoverSplit s);
// Any angle into −180 … 180.
double normalTurn(double degrees);

// Where a sheet's front cover lies: the first side with a `Front` cell, and that cell.
struct FrontCover {
  int side = 0, panel = 0;
};
std::optional<FrontCover> frontCover(const Sheet& sheet);

// One cover as the grid sees it: the page as read (RW × RH, swapped for a
// panel turned a quarter), the quarter turns its panel prints at, and its
// frame's spacing in the page's directions (top, right, bottom, left).
struct CoverBox {
  double RW = 0, RH = 0;
  int turn = 0;  // quarter turns 0 … 3
  std::array<double, 4> spacing{};
};
CoverBox coverBox(const Sheet& sheet, const FrontCover& front);

// The whole image area and the photo's scale on it.
struct CoverGrid {
  double MW = 0, MH = 0;  // C × RW by R × RH, margins included
  double K = 0;           // millimetres per photo pixel
  double dpi = 0;         // 25.4 / K
};
CoverGrid coverGrid(const CoverBox& box, int C, int R, double nw, double nh, double zm);

// A cover frame's crop.
struct CoverSlice {
  double x = 0, y = 0, z = 1, r = 0;
};
// Piece k (row-major from 0) of the split on covers shaped like `box`.
CoverSlice coverSlice(const CoverBox& box, const CoverSplit& s, int k, double nw, double nh);
// The same for a sheet's own front cover, as its frame is spaced now; none
// for a sheet without one. nw × nh, the photo's natural size, must not be empty.
std::optional<CoverSlice> mGeo(const Sheet& sheet, const CoverSplit& s, int k, double nw, double nh);

// The zoom at which the whole photo, turned by rt, just fits inside the grid.
double fitZoom(const CoverGrid& g, double nw, double nh, double rt);

// How many sheets of the zine have a front cover.
int frontCovers(const Zine& zine);

// Apply: sheets like the current one are appended (named "Cover " and the
// piece they carry, from 1) until C × R sheets have a front cover; then the
// first C × R front covers in sheet order get their pieces: spacing `b` on
// every side, corners `rd`, no split, the photo with its slice and the mark.
// Answers the number of sheets added. nw × nh is the photo's natural size.
int applyCoverSplit(Zine& zine, const CoverSplit& s, double nw, double nh);

// How many front covers carry a piece mark.
int markedCovers(const Zine& zine);
// Empties every front cover that carries a piece mark; answers how many.
int clearCoverSplit(Zine& zine);

}  // namespace qf::model
