/*
 * Draws the two sides of the duplex calibration sheet in millimetres about the middle of the page.
 * drawDuplexSide paints a white ground, wraps the painter in an MmPainter and hands it to the
 * front or the back. Both work out the same centre from the page size, so a printer without any
 * shift puts the cross on the zero ticks. The page itself comes from testPage and is only renamed
 * here.
 */
#include "engine/output/duplex_page.h"

#include <string>
#include <vector>

#include "engine/i18n/tx.h"
#include "engine/output/mm_painter.h"

namespace qf::output {
namespace {

// The scales run 5 mm either way, in half millimetres.
constexpr int kHalves = 10;
// The arms must reach past the scales: the ticks start 10 mm from the middle and end at most 16 mm
// out, so arms of 30 mm cross them all.
constexpr double kCrossArm = 30;
constexpr double kScaleAt = 10;  // mm from the middle to the scales' ticks

void title(MmPainter& s, const TestPage& page, const std::string& text, const std::vector<std::string>& lines) {
  const bool narrow = page.pw < 160;
  const double left = 20, top = narrow ? 24 : 30, size = narrow ? 2.6 : 3.4, spacing = narrow ? 5 : 6.5;
  s.text(text, left, top, 700, narrow ? 4.5 : 6, draw::Align::Left);
  for (size_t i = 0; i < lines.size(); ++i)
    s.text(lines[i], left, top + 11 + spacing * static_cast<double>(i), 400, size, draw::Align::Left);
}

void front(MmPainter& s, const TestPage& page) {
  const double cx = page.pw / 2, cy = page.ph / 2;
  s.line(cx - kCrossArm, cy, cx + kCrossArm, cy, 0.15);
  s.line(cx, cy - kCrossArm, cx, cy + kCrossArm, 0.15);
  title(s, page, tx("Duplex test page · front"),
        {tx("1. Print this sheet on both sides at 100% / Actual size."),
         tx("2. Turn it over and hold it up to a light: the cross shows through.")});
}

void back(MmPainter& s, const TestPage& page) {
  const double cx = page.pw / 2, cy = page.ph / 2;
  for (int half = -kHalves; half <= kHalves; ++half) {
    const double v = half / 2.0;
    // A negative odd half leaves -1 here, not 1, so the test is against 0 and holds on both sides
    // of the middle.
    const bool whole = half % 2 == 0;
    const double len = half == 0 ? 6 : whole ? 4 : 2.5, width = whole ? 0.15 : 0.1;
    // Across: upright ticks that the front's upright line falls on.
    s.line(cx + v, cy + kScaleAt, cx + v, cy + kScaleAt + len, width);
    // Down: level ticks that the front's level line falls on.
    s.line(cx + kScaleAt, cy + v, cx + kScaleAt + len, cy + v, width);
    // Labels fall on every second millimetre: the halves -8, -4, 0, 4 and 8 are labelled -4, -2,
    // 0, 2 and 4.
    if (whole && half % 4 == 0) {
      const std::string label = std::to_string(half / 2);
      s.text(label, cx + v, cy + kScaleAt + 8.5, 600, 2.2, draw::Align::Center);
      s.text(label, cx + kScaleAt + 9.5, cy + v, 600, 2.2, draw::Align::Center);
    }
  }
  s.text(tx("Across (mm)"), cx, cy + kScaleAt + 13, 400, 2.6, draw::Align::Center);
  s.turnedText(tx("Down (mm)"), cx + kScaleAt + 14, cy, 2.6);
  title(s, page, tx("Duplex test page · back"),
        {tx("3. Read where the lines of the cross meet the two scales."),
         tx("4. Enter both numbers under Printer margins › Back side shift.")});
}

}  // namespace

TestPage duplexPage(const model::Sheet* open, const nlohmann::json& settings, std::string_view langTag) {
  TestPage t = testPage(open, settings, langTag);
  t.name = "duplex-test-page-" + t.paper;
  return t;
}

void drawDuplexSide(draw::Painter& p, const TestPage& page, int side) {
  p.fillRect(0, 0, page.w, page.h, {255, 255, 255, 255});
  MmPainter s(p);
  if (side == 0)
    front(s, page);
  else
    back(s, page);
}

}  // namespace qf::output
