/*
 * Holds the parts of drawing that need no backend: reading and writing colours, building paths,
 * and two shorthands on Painter. A Path keeps its verbs and coordinates in two separate lists that
 * must grow together. Rectangles, rounded rectangles and circles are composed from the basic path
 * calls, so whatever reads a path meets just moves, lines, cubics and closes.
 */
#include "engine/draw/painter.h"

#include <algorithm>
#include <cmath>

#include "engine/error.h"

namespace qf::draw {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The cubic control distance that makes a quarter circle of radius 1.
constexpr double kKappa = 0.5522847498307936;

}  // namespace

// Accepts # with six or eight hex digits and throws Error for the rest. #F2B63255 gives 242, 182,
// 50 and alpha 85.
Color Color::parse(std::string_view hex) {
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#')
    throw Error("not a colour: \"" + std::string(hex) + "\"");
  // Alpha starts at 255, so a colour of six digits is opaque.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 1, k = 0; i < hex.size(); i += 2, ++k) {
    int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) throw Error("not a colour: \"" + std::string(hex) + "\"");
    bytes[k] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return Color{bytes[0], bytes[1], bytes[2], bytes[3]};
}

Color colorOr(std::string_view hex, Color fallback) {
  try {
    return Color::parse(hex);
  } catch (const Error&) {
    return fallback;
  }
}

std::string Color::hex() const {
  static const char* digits = "0123456789abcdef";
  std::string out = "#";
  auto put = [&](uint8_t v) {
    out += digits[v >> 4];
    out += digits[v & 15];
  };
  put(r);
  put(g);
  put(b);
  // Leaving out a full alpha gives the short form, which parse() reads back as the same colour.
  if (a != 255) put(a);
  return out;
}

Path& Path::moveTo(double x, double y) {
  verbs_.push_back(Verb::Move);
  // A move or line adds two numbers, a cubic six and a close none; a reader walking the verbs must
  // step through the points by these amounts.
  points_.insert(points_.end(), {x, y});
  return *this;
}

Path& Path::lineTo(double x, double y) {
  verbs_.push_back(Verb::Line);
  points_.insert(points_.end(), {x, y});
  return *this;
}

Path& Path::cubicTo(double x1, double y1, double x2, double y2, double x, double y) {
  verbs_.push_back(Verb::Cubic);
  points_.insert(points_.end(), {x1, y1, x2, y2, x, y});
  return *this;
}

Path& Path::close() {
  verbs_.push_back(Verb::Close);
  return *this;
}

Path& Path::rect(double x, double y, double w, double h) {
  return moveTo(x, y).lineTo(x + w, y).lineTo(x + w, y + h).lineTo(x, y + h).close();
}

Path& Path::roundRect(double x, double y, double w, double h, double r) {
  // Half the shorter side is the limit, so opposite corners cannot overlap: a 100 × 20 rectangle
  // with radius 50 gets 10.
  r = std::clamp(r, 0.0, std::min(std::abs(w), std::abs(h)) / 2);
  if (r <= 0) return rect(x, y, w, h);
  // Negative sizes draw the same shape mirrored; keep the corners inside it.
  const double rx = w < 0 ? -r : r, ry = h < 0 ? -r : r;
  const double kx = rx * kKappa, ky = ry * kKappa;
  const double x2 = x + w, y2 = y + h;
  moveTo(x + rx, y);
  lineTo(x2 - rx, y);
  // For a radius of 10 the control points lie about 5.52 along each tangent, which leaves them
  // 4.48 short of the square corner.
  cubicTo(x2 - rx + kx, y, x2, y + ry - ky, x2, y + ry);
  lineTo(x2, y2 - ry);
  cubicTo(x2, y2 - ry + ky, x2 - rx + kx, y2, x2 - rx, y2);
  lineTo(x + rx, y2);
  cubicTo(x + rx - kx, y2, x, y2 - ry + ky, x, y2 - ry);
  lineTo(x, y + ry);
  cubicTo(x, y + ry - ky, x + rx - kx, y, x + rx, y);
  return close();
}

Path& Path::circle(double cx, double cy, double r) {
  const double k = r * kKappa;
  // Starts at the rightmost point and joins four quarter arcs, each ending where the next begins.
  moveTo(cx + r, cy);
  cubicTo(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
  cubicTo(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
  cubicTo(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
  cubicTo(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
  return close();
}

void Painter::fillRect(double x, double y, double w, double h, Color color) {
  fill(Path().rect(x, y, w, h), color);
}

void Painter::line(double x1, double y1, double x2, double y2, const Stroke& s) {
  stroke(Path().moveTo(x1, y1).lineTo(x2, y2), s);
}

}  // namespace qf::draw
