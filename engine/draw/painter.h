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

// Document colours come from files; a malformed one draws in the fallback
// rather than failing the whole drawing.
Color colorOr(std::string_view hex, Color fallback);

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
  // A full circle, four cubic quarters from its rightmost point, clockwise.
  Path& circle(double cx, double cy, double r);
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
  bool round = false;        // round caps and joins instead of butt caps and mitres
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

// Which picture of a photo to draw. The engine never holds pixels: the
// caller's image table says what exists and how big it is, and each backend
// looks the picture up by photo id, source and look key when it draws.
enum class ImageSource : uint8_t { Full, Preview, Thumbnail };

struct ImageRef {
  std::string id;            // the photo's id
  ImageSource source = ImageSource::Full;
  std::string look;          // the look's key for a filtered copy; empty for the plain picture
};

// A drop shadow under what is filled afterwards (fills and texts, not
// strokes or images). Offset and blur are in the units of the transform in
// effect when the shadow is set, and stay put when the transform then
// changes, so a shadow keeps its direction however the text is turned later.
// Blur is Canvas 2D's shadowBlur (a Gaussian of half that deviation).
struct Shadow {
  Color color{0, 0, 0, 0};  // fully transparent: no shadow
  double blur = 0;
  double dx = 0, dy = 0;
  bool on() const { return color.a != 0; }
  bool operator==(const Shadow&) const = default;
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

  // Draws the whole picture scaled into the rectangle. A picture the backend
  // does not have is left out.
  virtual void image(const ImageRef& ref, double x, double y, double w, double h) = 0;
  // Opacity multiplied into everything drawn until the matching restore();
  // like Canvas's globalAlpha it replaces, it does not compound.
  virtual void setAlpha(double alpha) = 0;
  // Part of the saved state, like the alpha.
  virtual void setShadow(const Shadow& shadow) = 0;
  // While on, fills and strokes clear what lies under them instead of
  // covering it (Canvas's destination-out). Part of the saved state.
  virtual void setErasing(bool on) = 0;
  // Draws everything until the matching endLayer() onto a transparent layer
  // of its own, then puts that layer down with the alpha in effect at
  // beginLayer(), so erasing inside reaches only what the layer holds.
  // State changes made inside end with it.
  virtual void beginLayer() = 0;
  virtual void endLayer() = 0;
  // The advance of one line as text() sets it, letter spacing after every
  // character included (Canvas's measureText().width).
  virtual double measureText(std::string_view utf8, const TextStyle& style) = 0;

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
