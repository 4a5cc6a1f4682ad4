#pragma once
// The one drawing surface every part of the engine draws on.
//
// Backends: DrawList records calls (tests, and the page, which replays the
// list on a Canvas 2D context), CairoPainter draws natively. Geometry and
// style are passed apart; coordinates are in the surface's units after the
// current transform, y downwards, angles in radians, clockwise.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qf::draw {

// 8-bit sRGB with straight alpha, parsed from "#RRGGBB" or "#RRGGBBAA".
struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  static Color parse(std::string_view hex);  // throws qf::Error on a malformed colour
  std::string hex() const;                   // "#RRGGBB", or "#RRGGBBAA" when not opaque
  bool operator==(const Color&) const = default;
};

// A path in the surface's current coordinates; kept as a flat list of
// verbs so that it serialises compactly.
class Path {
 public:
  enum class Verb : uint8_t { Move, Line, Cubic, Close };
  Path& moveTo(double x, double y);
  Path& lineTo(double x, double y);
  Path& cubicTo(double x1, double y1, double x2, double y2, double x, double y);
  Path& close();
  Path& rect(double x, double y, double w, double h);
  // Rounded rectangle; the radius is clamped to half the shorter side.
  Path& roundRect(double x, double y, double w, double h, double r);
  const std::vector<Verb>& verbs() const { return verbs_; }
  const std::vector<double>& points() const { return points_; }  // 2 per Move/Line, 6 per Cubic
  bool empty() const { return verbs_.empty(); }

 private:
  std::vector<Verb> verbs_;
  std::vector<double> points_;
};

struct Stroke {
  Color color;
  double width = 1;
  std::vector<double> dash;  // on, off, …; empty = solid
};

enum class Align : uint8_t { Left, Center, Right };
enum class Baseline : uint8_t { Alphabetic, Middle, Top, Bottom };

struct Font {
  std::string family;  // a family of the type-face catalogue (or a user's)
  int weight = 400;    // 100 … 900
  bool italic = false;
  double size = 12;    // em size in surface units
};

struct TextStyle {
  Font font;
  Color color;
  Align align = Align::Left;
  Baseline baseline = Baseline::Alphabetic;
  double letterSpacing = 0;  // extra advance after every character, surface units
};

class Painter {
 public:
  virtual ~Painter() = default;

  virtual void save() = 0;
  virtual void restore() = 0;
  virtual void translate(double x, double y) = 0;
  virtual void rotate(double radians) = 0;
  virtual void scale(double sx, double sy) = 0;

  virtual void fill(const Path& path, Color color) = 0;
  virtual void stroke(const Path& path, const Stroke& stroke) = 0;
  // Intersects the clip with the path (nonzero rule) until the matching restore().
  virtual void clip(const Path& path) = 0;
  virtual void text(std::string_view utf8, double x, double y, const TextStyle& style) = 0;

  // Conveniences over the primitives above.
  void fillRect(double x, double y, double w, double h, Color color);
  void line(double x1, double y1, double x2, double y2, const Stroke& stroke);
};

// Restores the painter's state when it leaves scope.
class Saved {
 public:
  explicit Saved(Painter& p) : p_(p) { p_.save(); }
  ~Saved() { p_.restore(); }
  Saved(const Saved&) = delete;
  Saved& operator=(const Saved&) = delete;

 private:
  Painter& p_;
};

}  // namespace qf::draw
