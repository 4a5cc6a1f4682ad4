/*
 * Turns a choice of sheets and the export settings into the texts and proof sizes the Export
 * window shows, then into JSON. exportWindow checks each sheet index, adds one card per side, and
 * takes the fit line, the fits flag and the print label from the first sheet alone. The fit line
 * and the flag both rest on exportTrim, so they agree on whether the sheet is fitted.
 */
#include "engine/output/export_window.h"

#include <algorithm>

#include "engine/draw/side_drawing.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/decimal_text.h"
#include "engine/model/geometry.h"
#include "engine/output/export_side.h"

namespace qf::output {
namespace {

// Keeps a trailing zero, so 197 reads "197.0" beside "278.6".
std::string oneDecimal(double v) { return model::decimalText(v, 1, model::Zeros::keep); }

// sheetNumber counts from 1, side from 0. A sheet with a single side gets no "front", as there is
// no back to tell it from.
std::string caption(const model::Sheet& s, int sheetNumber, int side, size_t sides) {
  const std::string dot = " \xC2\xB7 ";  // " · "
  std::string text = tx("Sheet {0}", {std::to_string(sheetNumber)});
  if (sides > 1) text += dot + (side == 0 ? tx("front") : tx("back"));
  return text + dot + s.p + dot + model::decimalText(s.pw, 2) + " \xC3\x97 " + model::decimalText(s.ph, 2) + " mm";
}

}  // namespace

// An A4 landscape sheet of 4 by 2 panels with 5 mm margins and 1.5 mm bleed gives 278.6 × 197.0 mm
// at 93.8%, and panels of 278.6 / 4 = 69.7 by 197 / 2 = 98.5 mm.
std::string fitLine(const ExportSettings& settings, const model::Sheet& sheet) {
  if (!settings.mgOn)
    return tx("Off: printed edge to edge at full size. The shaded edges will be cut off by your printer.");
  const auto box = exportTrim(settings, sheet);
  if (!box) return tx("Margins are too big for this paper.");
  const model::Variant& v = model::sheetVariant(sheet);
  std::string line = tx("Prints at {0} × {1} mm ({2}%). Each panel {3} × {4} mm, all the same size.",
                        {oneDecimal(box->w), oneDecimal(box->h), oneDecimal(box->s * 100), oneDecimal(box->w / v.c),
                         oneDecimal(box->h / v.r)});
  if (settings.bl > 0)
    line += tx(" Trim on the black marks; {0} mm of extra picture past them is cut off.",
               {model::decimalText(settings.bl, 2)});
  else
    line += tx(" No trimming needed.");
  return line;
}

ExportWindow exportWindow(const model::Zine& zine, const std::vector<int>& sheets, const ExportSettings& settings) {
  if (sheets.empty()) throw Error(tx("No such sheet."));
  ExportWindow w;
  for (int si : sheets) {
    if (si < 0 || si >= static_cast<int>(zine.sheets.size())) throw Error(tx("No such sheet."));
    const model::Sheet& s = zine.sheets[static_cast<size_t>(si)];
    const model::Variant& v = model::sheetVariant(s);
    if (v.s.size() > 1) w.twoSided = true;
    // Dividing by the longer side makes it 1100 pixels in either orientation: 297 mm gives about
    // 94.07 dpi, at which 210 mm comes to 778 pixels.
    const double dpi = proofLongSide * 25.4 / std::max(s.pw, s.ph);
    const draw::SideSurface size = draw::renderSize(s, dpi);
    for (size_t side = 0; side < v.s.size(); ++side) {
      ProofCard card;
      card.sheet = si;
      card.side = static_cast<int>(side);
      card.w = size.w;
      card.h = size.h;
      card.dpi = dpi;
      card.caption = caption(s, si + 1, card.side, v.s.size());
      card.turned = std::any_of(v.s[side].cells.begin(), v.s[side].cells.end(),
                                [](const model::Cell& c) { return c.turn == 180; });
      w.proofs.push_back(std::move(card));
    }
  }
  // The loop has already checked this index, so it can be used directly.
  const model::Sheet& first = zine.sheets[static_cast<size_t>(sheets.front())];
  w.info = fitLine(settings, first);
  w.fits = settings.mgOn && exportTrim(settings, first).has_value();
  w.printLabel = tx("Print on {0}…", {first.p});
  return w;
}

nlohmann::json exportWindowJson(const ExportWindow& w) {
  // Starting from an explicit array keeps "proofs" a JSON array, not null, when there are no
  // cards.
  nlohmann::json proofs = nlohmann::json::array();
  for (const ProofCard& c : w.proofs)
    proofs.push_back({{"sheet", c.sheet}, {"side", c.side}, {"w", c.w}, {"h", c.h}, {"dpi", c.dpi},
                      {"caption", c.caption}, {"turned", c.turned}});
  return {{"proofs", proofs}, {"twoSided", w.twoSided}, {"info", w.info}, {"fits", w.fits},
          {"printLabel", w.printLabel}};
}

}  // namespace qf::output
