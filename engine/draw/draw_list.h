#pragma once
// A painter that records its calls instead of drawing them.
//
// The page replays the list on a Canvas 2D context; tests read the recorded
// operations directly. The wire form, one JSON array per operation:
//   ["save"] ["restore"] ["translate",x,y] ["rotate",rad] ["scale",sx,sy]
//   ["fill",PATH,"#rrggbb[aa]"] ["stroke",PATH,"#color",width,[dash…](,1 when round)] ["clip",PATH]
//   ["text",utf8,x,y,family,weight,italic(0|1),size,"#color","l"|"c"|"r",
//    "a"|"m"|"t"|"b",letterSpacing]
//   ["image",id,"f"|"p"|"t",look,x,y,w,h] ["alpha",a] ["shadow","#color",blur,dx,dy]
//   ["erase",0|1] ["layer"] ["endLayer"]
// PATH is flat: "M",x,y,"L",x,y,"C",x1,y1,x2,y2,x,y,"Z". Numbers carry at
// most three decimals (rotation angles six), never an exponent, and never
// depend on the locale.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw/painter.h"

namespace qf::draw {

struct DrawOp {
  enum class Kind : uint8_t {
    Save, Restore, Translate, Rotate, Scale, Fill, Stroke, Clip, Text, Image, Alpha, Shadow, Erase, Layer, EndLayer
  };
  Kind kind = Kind::Save;
  double x = 0, y = 0;  // translate, scale (sx, sy), text and image position; rotate, alpha and erase keep theirs in x
  double w = 0, h = 0;  // image
  Path path;            // fill, stroke, clip
  Color color;          // fill
  Stroke stroke;        // stroke
  std::string text;     // text
  TextStyle style;      // text
  ImageRef image;       // image
  Shadow shadow;        // shadow
};

// How a list measures text while it is being recorded: the drawing needs
// widths before anything is drawn (text boxes, hit tests), and only the
// backend that will draw knows them. The page passes Canvas's own
// measureText, native callers their font library.
using TextMeasurer = std::function<double(std::string_view utf8, const TextStyle& style)>;

// A 2D affine transform mapping (x, y) to (a·x + c·y + e, b·x + d·y + f).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  void apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y + e;
    oy = b * x + d * y + f;
  }
};

class DrawList : public Painter {
 public:
  DrawList() = default;
  explicit DrawList(TextMeasurer measurer) : measurer_(std::move(measurer)) {}
  void save() override;
  void restore() override;
  void translate(double x, double y) override;
  void rotate(double radians) override;
  void scale(double sx, double sy) override;
  void fill(const Path& path, Color color) override;
  void stroke(const Path& path, const Stroke& stroke) override;
  void clip(const Path& path) override;
  void text(std::string_view utf8, double x, double y, const TextStyle& style) override;
  void image(const ImageRef& ref, double x, double y, double w, double h) override;
  void setAlpha(double alpha) override;
  void setShadow(const Shadow& shadow) override;
  void setErasing(bool on) override;
  void beginLayer() override;
  void endLayer() override;
  // With no measurer, a rough estimate (0.55 em a character), enough for
  // tests that do not look at widths.
  double measureText(std::string_view utf8, const TextStyle& style) override;

  const std::vector<DrawOp>& ops() const { return ops_; }
  void clear() { ops_.clear(); }
  // The transform in effect when operation `index` runs, replaying the
  // saves, restores and transforms before it.
  Affine transformAt(std::size_t index) const;
  std::string json() const;

 private:
  std::vector<DrawOp> ops_;
  TextMeasurer measurer_;
};

// The number as the wire form writes it: rounded to three decimals, trailing
// zeros dropped, "-0" as "0"; values that are not finite become 0.
std::string formatNumber(double v);

}  // namespace qf::draw
