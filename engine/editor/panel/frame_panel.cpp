/*
 * Gathers what the panel shows about one selected frame, and makes the changes to its crop,
 * spacing and corners. Spacing and corners are optional values on the frame: while one is unset
 * the page's setting applies, and setting it makes the frame differ. The setters clamp to the
 * ranges shared with the panel. Reading refuses a bad selection with an error, while copying to
 * other sheets just changes nothing.
 */
#include "engine/editor/panel/frame_panel.h"

#include <algorithm>
#include <string_view>

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/geometry.h"
#include "engine/model/reading_order.h"
#include "engine/model/split_frames.h"

namespace qf::editor::panel {

namespace {

bool numbered(std::string_view label) {
  // The empty label is ruled out first, as all_of is true for an empty range.
  return !label.empty() && std::all_of(label.begin(), label.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string pageHeader(const std::string& label) { return numbered(label) ? tx("Page ") + label : tx(label); }

std::string pieceLine(const model::CoverPiece& mo) {
  // At least one column keeps the divisions below from dividing by zero. Pieces are counted from 0
  // along the rows: k = 4 in 3 columns and 2 rows is piece 5 of 6, in row 2, column 2.
  int columns = std::max(1, mo.C);
  std::string k = std::to_string(mo.k + 1), n = std::to_string(columns * std::max(1, mo.R));
  std::string row = std::to_string(mo.k / columns + 1), column = std::to_string(mo.k % columns + 1);
  return tx("Split image · piece {0} of {1} · row {2}, column {3}", {k, n, row, column});
}

FramePanel framePanel(const model::Zine& zine, int sheet, int side, int panel, const std::string& path) {
  if (sheet < 0 || sheet >= static_cast<int>(zine.sheets.size())) throw Error(tx("No such sheet."));
  const model::Sheet& s = zine.sheets[static_cast<size_t>(sheet)];
  if (side < 0 || side >= static_cast<int>(s.sides.size())) throw Error(tx("No such side."));
  const auto& frames = s.sides[static_cast<size_t>(side)].frames;
  if (panel < 0 || panel >= static_cast<int>(frames.size())) throw Error(tx("No such frame."));
  const model::Frame& frame = frames[static_cast<size_t>(panel)];
  const model::Frame* part = model::frAt(frame, path);
  // A split frame holds no photo itself, so the path must lead on to one of its undivided parts.
  if (!part || part->split()) throw Error(tx("No such frame."));

  FramePanel out;
  // If no page lies on this panel, the header stays empty.
  for (const model::Page& p : model::sheetPages(s, sheet))
    if (p.si == side && p.i == panel) out.header = pageHeader(p.l);
  out.photo = part->id;
  if (part->id.empty()) {
    out.name = tx("Empty frame");
  } else {
    int i = model::findPhoto(zine, part->id);
    out.name = i >= 0 ? zine.bank[static_cast<size_t>(i)].name : part->id;
  }
  if (part->mo) out.pieceLine = pieceLine(*part->mo);
  out.z = part->z;
  out.r = part->r;
  out.turn = model::panelTurn(s, side, panel);
  out.turned = model::quarterTurns(out.turn) != 0;
  out.half = !path.empty();
  model::Rect box = model::frP(s, side, panel, s.pw, s.ph, path);
  out.w = box.w;
  out.h = box.h;
  // From here on the values come from the whole frame and not from the part, so the parts of a
  // split frame share their spacing and corners.
  out.eachSide = frame.pp.has_value();
  out.spacing = frame.pd.value_or(s.pad);
  out.sides = model::pageSpacing(frame, s);
  out.corners = model::frameCornerMm(frame, s);
  out.ownSpacing = frame.pd.has_value() || frame.pp.has_value();
  out.ownCorners = frame.rc.has_value();
  return out;
}

bool setCropField(model::Frame& part, char field, double value) {
  if (field == 'z') {
    part.z = clampTo(value, zoomRange);
  } else if (field == 'r') {
    part.r = clampTo(value, turnRange);
  } else {
    return false;
  }
  return true;
}

void setEachSide(model::Frame& frame, const model::Sheet& sheet, bool each) {
  if (!each) {
    frame.pp.reset();
  } else if (!frame.pp) {
    // All four sides start from the spacing in force, so 5 mm becomes 5, 5, 5, 5. Sides that are
    // already set are kept, which lets setSide call this each time.
    double mm = frame.pd.value_or(sheet.pad);
    frame.pp = std::array<double, 4>{mm, mm, mm, mm};
  }
}

void setSpacing(model::Frame& frame, double mm) { frame.pd = clampTo(mm, spacingRange); }

void setSide(model::Frame& frame, const model::Sheet& sheet, int side, double mm) {
  if (side < 0 || side > 3) return;
  // The four values must exist before one of them is written; the other three keep what they had.
  setEachSide(frame, sheet, true);
  (*frame.pp)[static_cast<size_t>(side)] = clampTo(mm, sideRange);
}

void setCorners(model::Frame& frame, double mm) { frame.rc = clampTo(mm, cornerRange); }

void usePageSettings(model::Frame& frame) {
  frame.pd.reset();
  frame.pp.reset();
  frame.rc.reset();
}

int copyToAllSheets(model::Zine& zine, int sheet, int side, int panel) {
  if (sheet < 0 || sheet >= static_cast<int>(zine.sheets.size())) return 0;
  const model::Sheet& from = zine.sheets[static_cast<size_t>(sheet)];
  if (side < 0 || side >= static_cast<int>(from.sides.size())) return 0;
  const auto& frames = from.sides[static_cast<size_t>(side)].frames;
  if (panel < 0 || panel >= static_cast<int>(frames.size())) return 0;
  const model::Frame& source = frames[static_cast<size_t>(panel)];
  // Copied out first: the source lives in the same list the loop writes to.
  auto pd = source.pd;
  auto pp = source.pp;
  auto rc = source.rc;
  int changed = 0;
  for (size_t i = 0; i < zine.sheets.size(); ++i) {
    model::Sheet& s = zine.sheets[i];
    // Only sheets with the same fold and variant are written, since a panel number stands for the
    // same place only there.
    if (static_cast<int>(i) == sheet || s.f != from.f || s.vi != from.vi) continue;
    if (side >= static_cast<int>(s.sides.size())) continue;
    auto& target = s.sides[static_cast<size_t>(side)].frames;
    if (panel >= static_cast<int>(target.size())) continue;
    model::Frame& f = target[static_cast<size_t>(panel)];
    // Unset values are copied as well, so a source that follows its page's settings clears what
    // the target had of its own.
    f.pd = pd;
    f.pp = pp;
    f.rc = rc;
    ++changed;
  }
  return changed;
}

}  // namespace qf::editor::panel
