/*
 * Gathers what is needed to show a sheet as folded paper: the parameters of its paper model, a
 * picture resolution, the sides with something on them, and the part of each side's picture that
 * each panel wears. The faces follow the order of PaperModel::panels, so both can be indexed
 * alike.
 */
#include "engine/foldguide/sheet_faces.h"

#include <algorithm>
#include <cmath>

#include "engine/foldguide/paper_model.h"
#include "engine/model/split_frames.h"

namespace qf::foldguide {
namespace {

constexpr double kPanelPixels = 256;

// A cell wears its picture when it holds a photo or a text's centre lies in it.
std::vector<bool> wornCells(const model::SheetSide& side, int C, int R) {
  std::vector<bool> worn(static_cast<size_t>(C * R), false);
  for (size_t i = 0; i < side.frames.size() && i < worn.size(); ++i) worn[i] = model::frHasPhoto(side.frames[i]);
  for (const model::Text& t : side.texts) {
    // A text centred on or past the edge counts for the outermost cell: with 4 columns, x = 1
    // gives 4 and is clamped to 3.
    int c = std::clamp(static_cast<int>(std::floor(t.x * C)), 0, C - 1);
    int r = std::clamp(static_cast<int>(std::floor(t.y * R)), 0, R - 1);
    worn[static_cast<size_t>(r * C + c)] = true;
  }
  return worn;
}

}  // namespace

SheetFaces sheetFaces(const model::Sheet& sheet) {
  const model::Variant& v = model::sheetVariant(sheet);
  SheetFaces out;
  out.params.fold = sheet.f;
  out.params.vi = sheet.vi;
  out.params.aspect = sheet.ph / sheet.pw;
  out.params.paperWidthMm = sheet.pw;
  out.params.spineMm = sheet.spine && sheet.spine->on ? sheet.spine->w : 4;
  // Gives each panel 256 pixels across: 4 columns on 297 mm make 1024 pixels, about 88 dpi.
  out.dpi = kPanelPixels * v.c * 25.4 / sheet.pw;
  std::vector<std::vector<bool>> worn;
  for (size_t s = 0; s < sheet.sides.size() && s < v.s.size(); ++s) {
    worn.push_back(wornCells(sheet.sides[s], v.c, v.r));
    if (std::find(worn.back().begin(), worn.back().end(), true) != worn.back().end())
      out.sides.push_back(static_cast<int>(s));
  }
  const model::Fold* fold = model::findFold(sheet.f);
  // An unknown fold still returns its parameters and sides, with no faces.
  if (!fold) return out;
  PaperModel pm = paperModel(*fold, sheet.vi, out.params.aspect, out.params.paperWidthMm, out.params.spineMm);
  double cw = 1.0 / v.c, ch = 1.0 / v.r;
  auto part = [&](size_t side, int c, int r) -> std::optional<SidePart> {
    // Cells without content yield no part, so the panel stays plain paper there.
    if (side >= worn.size() || !worn[side][static_cast<size_t>(r * v.c + c)]) return std::nullopt;
    return SidePart{static_cast<int>(side), c * cw, r * ch, cw, ch};
  };
  // The back's column is mirrored as in paperModel. A spine strip has the column and row of the
  // back cover, so it gets the same parts.
  for (const Panel& p : pm.panels)
    out.faces.push_back({part(0, p.c, p.r), v.s.size() > 1 ? part(1, v.c - 1 - p.c, p.r) : std::nullopt});
  return out;
}

}  // namespace qf::foldguide
