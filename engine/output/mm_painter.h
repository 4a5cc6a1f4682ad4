#pragma once
// Drawing on a 300 dpi test page in millimetres: black lines and text in the
// sans-serif face the page ships, so the page and native drawing agree.
#include <numbers>
#include <string>

#include "engine/draw/painter.h"
#include "engine/output/test_page.h"

namespace qf::output {

class MmPainter {
 public:
  explicit MmPainter(draw::Painter& p) : p_(p) {}
  static constexpr double k = testPageDpi / 25.4;
  static constexpr const char* face = "Inter";
  static constexpr draw::Color black{0, 0, 0, 255};

  void line(double x1, double y1, double x2, double y2, double width) {
    p_.line(x1 * k, y1 * k, x2 * k, y2 * k, {black, width * k, {}});
  }
  void text(const std::string& s, double x, double y, int weight, double size, draw::Align align) {
    draw::TextStyle style{{face, weight, false, size * k}, black, align, draw::Baseline::Middle, 0};
    p_.text(s, x * k, y * k, style);
  }
  void turnedText(const std::string& s, double x, double y, double size) {
    draw::Saved saved(p_);
    p_.translate(x * k, y * k);
    p_.rotate(std::numbers::pi / 2);
    text(s, 0, 0, 400, size, draw::Align::Center);
  }

 private:
  draw::Painter& p_;
};

}  // namespace qf::output
