/*
 * Draws one side of a sheet for export: the back shift first, then the page, either fitted or over
 * the whole raster, and the guides last. The guides are drawn under the same move as the page, so
 * they stay in place on a shifted back.
 */
#include "engine/output/export_side.h"

#include <string>

#include "engine/error.h"
#include "engine/output/export_guides.h"
#include "engine/output/trim_page.h"

namespace qf::output {

std::optional<model::TrimBox> exportTrim(const ExportSettings& settings, const model::Sheet& sheet) {
  if (!settings.mgOn) return std::nullopt;
  return model::trimGeo(sheet.pw, sheet.ph, settings.mg, settings.bl);
}

void drawExportSide(draw::Painter& p, const model::Zine& zine, int sheet, int side, double dpi,
                    const ExportSettings& settings, const draw::ImageTable& images, int previews,
                    const draw::DrawOptions& base) {
  if (sheet < 0 || sheet >= static_cast<int>(zine.sheets.size()))
    throw Error("no sheet " + std::to_string(sheet) + " in this zine");
  const model::Sheet& s = zine.sheets[static_cast<size_t>(sheet)];
  const model::Variant& v = model::sheetVariant(s);
  const draw::SideSurface size = draw::renderSize(s, dpi);
  const double W = size.w, H = size.h;
  // Taken from the raster's own width, not from dpi: 3508 pixels for 297 mm give 11.8114 per
  // millimetre, where 300 / 25.4 is 11.8110.
  const double k = W / s.pw;
  const auto drawn = [&](draw::Painter& q) {
    draw::renderPage(q, zine, sheet, side, dpi, previews, false, images, base);
  };

  // A back side moves by the shift the duplex test page measured, so that
  // it meets its front; the edge it uncovers stays paper.
  draw::Saved shifted(p);
  if (side == 1 && (settings.dbx != 0 || settings.dby != 0)) {
    // The white must go down before the move; filled afterwards it would shift too and leave the
    // uncovered strip unpainted.
    p.fillRect(0, 0, W, H, {255, 255, 255, 255});
    p.translate(settings.dbx * k, settings.dby * k);
  }
  model::Rect area{0, 0, W, H};
  if (auto box = exportTrim(settings, s)) {
    const FittedArea fitted = fittedArea(*box, s.pw, W);
    trimPage(p, fitted, W, H, v.c, v.r, drawn);
    // The guides follow the fitted box, and where it is smaller than the raster they draw the trim
    // line.
    area = fitted.box;
  } else {
    drawn(p);
  }
  expGuides(p, v, side, area, k, settings, W, H);
}

}  // namespace qf::output
