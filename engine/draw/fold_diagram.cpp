/*
 * Draws one side of a fold as a small picture: white ground, a tinted and labelled rectangle per
 * panel, then the fold and cut lines and the outline. Each panel is drawn around its own centre
 * under a saved state, so the lines that follow use the caller's coordinates again.
 */
#include "engine/draw/fold_diagram.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/draw/guides.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"

namespace qf::draw {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kInset = 3;

std::size_t countCharacters(std::string_view utf8) {
  std::size_t n = 0;
  // UTF-8 continuation bytes look like 10xxxxxx and are skipped, so "Dés" counts 3 although it
  // takes 4 bytes.
  for (unsigned char ch : utf8)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void foldDiagramSide(Painter& p, const model::Variant& v, int side, double ratio, double width) {
  if (side < 0 || side >= static_cast<int>(v.s.size()))
    throw Error("no side " + std::to_string(side) + " in this fold");
  const double W = width, H = width * ratio;
  const double pw = W / v.c, ph = H / v.r;
  const Color upright = Color::parse("#2F9E8F22"), turned = Color::parse("#F2B63255");
  const Color ink = Color::parse("#1E1A16");

  p.fillRect(0, 0, W, H, Color{255, 255, 255, 255});

  const auto& cells = v.s[side].cells;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const model::Cell& cell = cells[i];
    // Cells run row by row: with 4 columns, cell 5 is column 1 of row 1, centred at 1.5 pw, 1.5
    // ph.
    const double cx = (i % v.c + 0.5) * pw, cy = (i / v.c + 0.5) * ph;
    const bool isTurned = cell.turn % 360 != 0;
    // Restores the painter at the end of each pass; otherwise the translations would add up from
    // panel to panel.
    Saved saved(p);
    p.translate(cx, cy);
    if (isTurned) p.rotate(cell.turn * kPi / 180);
    p.fillRect(-pw / 2 + kInset, -ph / 2 + kInset, pw - 2 * kInset, ph - 2 * kInset,
               isTurned ? turned : upright);
    const std::string label = tx(cell.label);
    TextStyle style;
    style.font.family = "Fraunces";
    style.font.weight = 600;
    style.font.size = std::min(pw, ph) * (countCharacters(label) > 3 ? 0.15 : 0.3);
    style.color = ink;
    style.align = Align::Center;
    style.baseline = Baseline::Middle;
    p.text(label, 0, 0, style);
  }

  guides(p, v, side, W, H, 1.2, Color::parse("#E5472F"));

  // Inset by half the line so the whole outline stays on a W × H surface.
  const double lw = 1.5;
  p.stroke(Path().rect(lw / 2, lw / 2, W - lw, H - lw), Stroke{ink, lw, {}});
}

}  // namespace qf::draw
