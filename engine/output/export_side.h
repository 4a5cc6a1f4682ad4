#pragma once
// One sheet side as it goes into the export PDF (and its proofs): drawn at
// the export resolution, fitted to the printer when asked, with the PDF
// guides over it.
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/draw/painter.h"
#include "engine/draw/side_drawing.h"
#include "engine/model/geometry.h"
#include "engine/model/zine.h"
#include "engine/output/export_settings.h"

namespace qf::output {

// The trim box the settings give for this sheet: none when fitting is off or
// the margins leave too little room (the side then prints edge to edge).
std::optional<model::TrimBox> exportTrim(const ExportSettings& settings, const model::Sheet& sheet);

// Draws side `side` of sheet `sheet` onto a surface of
// draw::renderSize(sheet, dpi). `previews` as for draw::renderPage (0 for the
// PDF itself, quick previews for the proofs).
void drawExportSide(draw::Painter& p, const model::Zine& zine, int sheet, int side, double dpi,
                    const ExportSettings& settings, const draw::ImageTable& images, int previews = 0,
                    const draw::DrawOptions& base = {});

}  // namespace qf::output
