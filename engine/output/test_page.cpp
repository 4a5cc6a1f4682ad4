/*
 * Lays out and draws a page for finding a printer's unprintable margins and checking its scale.
 * testPage() picks the paper and works out the picture's size in pixels; drawTestPage() then
 * paints that page in millimetres through MmPainter. Staircase rulers on all four edges show how
 * far the printer reaches, and 100 mm lines show whether the print was scaled.
 */
#include "engine/output/test_page.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/editor/settings.h"
#include "engine/i18n/tx.h"
#include "engine/model/papers.h"
#include "engine/output/mm_painter.h"

namespace qf::output {

// With an open sheet its paper and exact size are used, orientation included. Otherwise the paper
// for a new zine is taken, in portrait.
TestPage testPage(const model::Sheet* open, const nlohmann::json& settings, std::string_view langTag) {
  TestPage t;
  if (open) {
    t.paper = open->p;
    t.pw = open->pw;
    t.ph = open->ph;
  } else {
    t.paper = editor::newZinePaper(settings, langTag);
    const model::SheetSize size = model::sheetSize(t.paper, 'p');
    t.pw = size.w;
    t.ph = size.h;
  }
  t.w = static_cast<int>(std::lround(t.pw / 25.4 * testPageDpi));
  t.h = static_cast<int>(std::lround(t.ph / 25.4 * testPageDpi));
  t.name = "printer-test-page-" + t.paper;
  return t;
}

namespace {

// A staircase of lines parallel to an edge at distances 0, 0.5 … 15 mm
// from it; `place` draws one line of the given length.
template <class Place>
void ruler(Place place) {
  // Counting whole half-millimetres keeps each distance exact and lets `whole` be a plain even
  // test.
  for (int half = 0; half <= 30; ++half) {
    const double d = half / 2.0;
    const bool whole = half % 2 == 0;
    // A half line is as long as the whole line before it: 4 mm at 0 and 0.5, 7.4 mm at 1 and 1.5,
    // up to 55 mm at 15. The steps keep the numbers at the line ends from stacking up.
    const double length = 4 + 3.4 * d - (whole ? 0 : 1.7);
    place(d, length, whole);
  }
}

void rulers(MmPainter& s, double pw, double ph) {
  const auto label = [&](double d) { return std::to_string(static_cast<int>(d)); };
  // Each pass draws the same ruler at the top and, mirrored through ph - d, at the bottom, so
  // equal numbers mean equal distances from either edge.
  for (double at : {0.12 * pw, 0.62 * pw}) {
    ruler([&](double d, double len, bool whole) {
      const double width = whole ? 0.22 : 0.12;
      s.line(at, d, at + len, d, width);
      s.line(at, ph - d, at + len, ph - d, width);
      if (whole) {
        s.text(label(d), at + len + 1.8, d, 600, 2.2, draw::Align::Center);
        s.text(label(d), at + len + 1.8, ph - d, 600, 2.2, draw::Align::Center);
      }
    });
  }
  for (double at : {0.20 * ph, 0.62 * ph}) {
    ruler([&](double d, double len, bool whole) {
      const double width = whole ? 0.22 : 0.12;
      s.line(d, at, d, at + len, width);
      s.line(pw - d, at, pw - d, at + len, width);
      if (whole) {
        s.text(label(d), d, at + len + 1.8, 600, 2.2, draw::Align::Center);
        s.text(label(d), pw - d, at + len + 1.8, 600, 2.2, draw::Align::Center);
      }
    });
  }
}

// A 100 mm line with 6 mm end ticks and 3 mm ticks every 10 mm.
void scaleLine(MmPainter& s, double x, double y, bool vertical) {
  // Turns a position along the line and an offset across it into sheet coordinates, so one set of
  // steps serves both directions.
  const auto along = [&](double t, double across, double& px, double& py) {
    px = vertical ? x + across : x + t;
    py = vertical ? y + t : y + across;
  };
  double x1, y1, x2, y2;
  along(0, 0, x1, y1);
  along(100, 0, x2, y2);
  s.line(x1, y1, x2, y2, 0.3);
  for (int t = 0; t <= 100; t += 10) {
    const double half = t == 0 || t == 100 ? 3 : 1.5;
    along(t, -half, x1, y1);
    along(t, half, x2, y2);
    s.line(x1, y1, x2, y2, 0.3);
  }
}

}  // namespace

void drawTestPage(draw::Painter& p, const TestPage& page) {
  const double pw = page.pw, ph = page.ph;
  // The white ground is filled in pixels and must come first, or it would cover the drawing.
  p.fillRect(0, 0, page.w, page.h, {255, 255, 255, 255});
  MmPainter s(p);
  rulers(s, pw, ph);

  // Papers under 160 mm wide, such as A5 portrait at 148 mm, get smaller type and tighter lines.
  const bool narrow = pw < 160;
  const double left = 28;
  const double titleY = narrow ? 40 : 52;
  const std::string orientation = pw < ph ? tx("portrait") : tx("landscape");
  s.text(tx("Printer test page · ") + page.paper + " " + orientation, left, titleY, 700, narrow ? 4.5 : 6,
         draw::Align::Left);

  const std::vector<std::string> lines = {
      tx("1. Print this page at 100% / Actual size (not \"Fit to page\")."),
      tx("2. At each edge, find the first line that printed. Its number is"),
      tx("    how many mm your printer cannot reach on that side."),
      tx("    (Each edge has two rulers; if they differ, use the bigger number.)"),
      tx("3. Check the 100 mm lines below. If they are shorter, scaling is on."),
      tx("4. Enter the numbers in Settings › Export › Printer margins."),
  };
  const double size = narrow ? 2.6 : 3.4, spacing = narrow ? 5 : 6.5;
  double y = titleY + 11;
  for (size_t i = 0; i < lines.size(); ++i) {
    // y keeps the last line's position after the loop, and the scale lines below are placed from
    // it.
    y = titleY + 11 + spacing * static_cast<double>(i);
    s.text(lines[i], left, y, 400, size, draw::Align::Left);
  }

  const double hy = y + spacing + 8;
  scaleLine(s, pw / 2 - 50, hy, false);
  s.text(tx("100 mm"), pw / 2, hy + 5, 400, 3, draw::Align::Center);

  const double vy = hy + 12;
  // The upright line is left out when it would come within 25 mm of the bottom. On A4 portrait it
  // runs from 122 to 222 mm, short of the limit at 272; on A4 landscape the limit is 185, so it is
  // dropped.
  if (vy + 100 < ph - 25) {
    scaleLine(s, pw / 2, vy, true);
    s.turnedText(tx("100 mm"), pw / 2 + 5, vy + 50, 3);
  }
}

}  // namespace qf::output
