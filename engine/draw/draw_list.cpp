/*
 * Records painter calls as a list of operations and turns that list into JSON. Each drawing or
 * state call appends one DrawOp with its arguments and touches no canvas; the order matters, since
 * saves, restores and transforms act on what follows them. json() writes the operations one by one
 * through the local helpers, which fix number rounding, string escaping and letter codes.
 * transformAt replays the same list to find the matrix in force at one operation, while
 * measureText answers at once and records nothing.
 */
#include "engine/draw/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/model/decimal_text.h"

namespace qf::draw {

namespace {

// Drawing units are a thousandth of what anyone can see.
constexpr int kDecimals = 3;

// Brings its own quotes and escapes, so the text a"b goes out as "a\"b".
void appendString(std::string& out, std::string_view s) {
  // Malformed UTF-8 becomes U+FFFD rather than breaking the whole list.
  out += nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Verbs and coordinates lie in two separate lists, and k walks the second as the verbs use it up:
// two numbers for a move or line, six for a cubic, none for a close. The points must match the
// verbs, as k is not checked against their count. Move to (1,2), line to (3,4) and close give
// ["M",1,2,"L",3,4,"Z"].
void appendPath(std::string& out, const Path& path) {
  out += '[';
  const auto& pts = path.points();
  size_t k = 0;
  bool first = true;
  auto sep = [&] {
    if (!first) out += ',';
    first = false;
  };
  auto coords = [&](int n) {
    for (int i = 0; i < n; ++i) {
      out += ',';
      model::appendDecimal(out, pts[k++], kDecimals);
    }
  };
  for (Path::Verb verb : path.verbs()) {
    sep();
    switch (verb) {
      case Path::Verb::Move:
        out += "\"M\"";
        coords(2);
        break;
      case Path::Verb::Line:
        out += "\"L\"";
        coords(2);
        break;
      case Path::Verb::Cubic:
        out += "\"C\"";
        coords(6);
        break;
      case Path::Verb::Close:
        out += "\"Z\"";
        break;
    }
  }
  out += ']';
}

const char* alignCode(Align a) {
  switch (a) {
    case Align::Left: return "\"l\"";
    case Align::Center: return "\"c\"";
    case Align::Right: return "\"r\"";
  }
  // Reached only by a value outside the enum, which is written as left.
  return "\"l\"";
}

const char* baselineCode(Baseline b) {
  switch (b) {
    case Baseline::Alphabetic: return "\"a\"";
    case Baseline::Middle: return "\"m\"";
    case Baseline::Top: return "\"t\"";
    case Baseline::Bottom: return "\"b\"";
  }
  return "\"a\"";
}

// With m a shift by (10,0) and n a scale by 2, the result has a = 2 and e = 10, so x = 3 lands at
// 16; with the two swapped it would land at 26.
Affine multiply(const Affine& m, const Affine& n) {  // m · n: n applies first
  return {m.a * n.a + m.c * n.b,       m.b * n.a + m.d * n.b,       m.a * n.c + m.c * n.d,
          m.b * n.c + m.d * n.d,       m.a * n.e + m.c * n.f + m.e, m.b * n.e + m.d * n.f + m.f};
}

// Three decimals of a radian would skew a 1000-unit drawing by a third of
// a unit; angles keep six.
constexpr int kAngleDecimals = 6;

DrawOp makeOp(DrawOp::Kind kind) {
  DrawOp op;
  op.kind = kind;
  return op;
}

}  // namespace

std::string formatNumber(double v) { return model::decimalText(v, kDecimals); }

void DrawList::save() { ops_.push_back(makeOp(DrawOp::Kind::Save)); }

void DrawList::restore() { ops_.push_back(makeOp(DrawOp::Kind::Restore)); }

void DrawList::translate(double x, double y) {
  DrawOp op = makeOp(DrawOp::Kind::Translate);
  op.x = x;
  op.y = y;
  ops_.push_back(std::move(op));
}

void DrawList::rotate(double radians) {
  DrawOp op = makeOp(DrawOp::Kind::Rotate);
  op.x = radians;
  ops_.push_back(std::move(op));
}

void DrawList::scale(double sx, double sy) {
  DrawOp op = makeOp(DrawOp::Kind::Scale);
  op.x = sx;
  op.y = sy;
  ops_.push_back(std::move(op));
}

void DrawList::fill(const Path& path, Color color) {
  DrawOp op = makeOp(DrawOp::Kind::Fill);
  op.path = path;
  op.color = color;
  ops_.push_back(std::move(op));
}

void DrawList::stroke(const Path& path, const Stroke& stroke) {
  DrawOp op = makeOp(DrawOp::Kind::Stroke);
  op.path = path;
  op.stroke = stroke;
  ops_.push_back(std::move(op));
}

void DrawList::clip(const Path& path) {
  DrawOp op = makeOp(DrawOp::Kind::Clip);
  op.path = path;
  ops_.push_back(std::move(op));
}

// The view is copied into a string because the list outlives the call and the caller's buffer may
// not.
void DrawList::text(std::string_view utf8, double x, double y, const TextStyle& style) {
  DrawOp op = makeOp(DrawOp::Kind::Text);
  op.text = std::string(utf8);
  op.x = x;
  op.y = y;
  op.style = style;
  ops_.push_back(std::move(op));
}

void DrawList::image(const ImageRef& ref, double x, double y, double w, double h) {
  DrawOp op = makeOp(DrawOp::Kind::Image);
  op.image = ref;
  op.x = x;
  op.y = y;
  op.w = w;
  op.h = h;
  ops_.push_back(std::move(op));
}

// Out-of-range values are pulled in before recording, so 1.5 is kept as 1 and -0.2 as 0.
void DrawList::setAlpha(double alpha) {
  DrawOp op = makeOp(DrawOp::Kind::Alpha);
  op.x = std::clamp(alpha, 0.0, 1.0);
  ops_.push_back(std::move(op));
}

void DrawList::setShadow(const Shadow& shadow) {
  DrawOp op = makeOp(DrawOp::Kind::Shadow);
  op.shadow = shadow;
  ops_.push_back(std::move(op));
}

void DrawList::setErasing(bool on) {
  DrawOp op = makeOp(DrawOp::Kind::Erase);
  op.x = on ? 1 : 0;
  ops_.push_back(std::move(op));
}

void DrawList::beginLayer(double x, double y, double w, double h) {
  DrawOp op = makeOp(DrawOp::Kind::Layer);
  op.x = x;
  op.y = y;
  op.w = w;
  op.h = h;
  ops_.push_back(std::move(op));
}

void DrawList::endLayer() { ops_.push_back(makeOp(DrawOp::Kind::EndLayer)); }

double DrawList::measureText(std::string_view utf8, const TextStyle& style) {
  if (measurer_) return measurer_(utf8, style);
  double n = 0;
  // Counts characters, not bytes: UTF-8 continuation bytes start with the bits 10 and are skipped,
  // so é (C3 A9) counts once.
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  // Spacing is added after the last character too: two characters at size 10 with spacing 1 give 2
  // * (5.5 + 1) = 13.
  return n * (0.55 * style.font.size + style.letterSpacing);
}

// The operation at the index itself is left out. After save, translate(5,0), restore, fill, index
// 2 gives a shift of 5 and index 3 the identity. An index past the end gives the state after the
// whole list. Each call starts again from the first operation, so asking for every index in turn
// costs quadratic time.
Affine DrawList::transformAt(std::size_t index) const {
  Affine m;
  std::vector<Affine> stack;
  for (std::size_t i = 0; i < index && i < ops_.size(); ++i) {
    const DrawOp& op = ops_[i];
    switch (op.kind) {
      case DrawOp::Kind::Save:
      case DrawOp::Kind::Layer:
        // Layers share this stack with saves, so a transform made inside a layer ends with it.
        stack.push_back(m);
        break;
      case DrawOp::Kind::Restore:
      case DrawOp::Kind::EndLayer:
        // An unmatched restore leaves the state alone, as Canvas 2D does.
        if (!stack.empty()) {
          m = stack.back();
          stack.pop_back();
        }
        break;
      case DrawOp::Kind::Translate:
        m = multiply(m, {1, 0, 0, 1, op.x, op.y});
        break;
      case DrawOp::Kind::Rotate: {
        const double c = std::cos(op.x), s = std::sin(op.x);
        // A quarter turn sends (1,0) to (0,1), which is clockwise where y grows downwards.
        m = multiply(m, {c, s, -s, c, 0, 0});
        break;
      }
      case DrawOp::Kind::Scale:
        m = multiply(m, {op.x, 0, 0, op.y, 0, 0});
        break;
      default:
        break;
    }
  }
  return m;
}

std::string DrawList::json() const {
  std::string out = "[";
  for (std::size_t i = 0; i < ops_.size(); ++i) {
    if (i) out += ',';
    const DrawOp& op = ops_[i];
    // Starts with a comma, so it can only follow something already written in the same array.
    auto num = [&](double v) {
      out += ',';
      model::appendDecimal(out, v, kDecimals);
    };
    auto box = [&] {
      num(op.x);
      num(op.y);
      num(op.w);
      num(op.h);
    };
    switch (op.kind) {
      case DrawOp::Kind::Save:
        out += "[\"save\"]";
        break;
      case DrawOp::Kind::Restore:
        out += "[\"restore\"]";
        break;
      case DrawOp::Kind::Translate:
        out += "[\"translate\"";
        num(op.x);
        num(op.y);
        out += ']';
        break;
      case DrawOp::Kind::Rotate:
        // Writes its own comma and goes round num, which would cut the angle to three decimals.
        out += "[\"rotate\",";
        model::appendDecimal(out, op.x, kAngleDecimals);
        out += ']';
        break;
      case DrawOp::Kind::Scale:
        out += "[\"scale\"";
        num(op.x);
        num(op.y);
        out += ']';
        break;
      case DrawOp::Kind::Fill:
        out += "[\"fill\",";
        appendPath(out, op.path);
        out += ",\"" + op.color.hex() + "\"]";
        break;
      case DrawOp::Kind::Stroke:
        out += "[\"stroke\",";
        appendPath(out, op.path);
        out += ",\"" + op.stroke.color.hex() + "\"";
        num(op.stroke.width);
        out += ",[";
        for (std::size_t k = 0; k < op.stroke.dash.size(); ++k) {
          if (k) out += ',';
          model::appendDecimal(out, op.stroke.dash[k], kDecimals);
        }
        // The round flag is written only when set, so a plain stroke's array is one entry shorter:
        // a dash of 4,2 ends in [4,2],1] when round and in [4,2]] when not.
        out += op.stroke.round ? "],1]" : "]]";
        break;
      case DrawOp::Kind::Clip:
        out += "[\"clip\",";
        appendPath(out, op.path);
        out += ']';
        break;
      case DrawOp::Kind::Text: {
        // Fields are told apart by position alone, so a change of order here has to be made in the
        // reader too. Text and family may hold quotes and go through appendString; the align and
        // baseline codes come already quoted.
        const TextStyle& s = op.style;
        out += "[\"text\",";
        appendString(out, op.text);
        num(op.x);
        num(op.y);
        out += ',';
        appendString(out, s.font.family);
        out += ',' + std::to_string(s.font.weight);
        out += s.font.italic ? ",1" : ",0";
        num(s.font.size);
        out += ",\"" + s.color.hex() + "\",";
        out += alignCode(s.align);
        out += ',';
        out += baselineCode(s.baseline);
        num(s.letterSpacing);
        out += ']';
        break;
      }
      case DrawOp::Kind::Image: {
        static const char* sources[] = {"\"f\"", "\"p\"", "\"t\""};
        out += "[\"image\",";
        appendString(out, op.image.id);
        out += ',';
        // Indexed by the enum's numeric value, so the enum's order is tied to this table and a
        // fourth source would need an entry in it.
        out += sources[static_cast<int>(op.image.source)];
        out += ',';
        appendString(out, op.image.look);
        box();
        out += ']';
        break;
      }
      case DrawOp::Kind::Alpha:
        out += "[\"alpha\"";
        num(op.x);
        out += ']';
        break;
      case DrawOp::Kind::Shadow:
        out += "[\"shadow\",\"" + op.shadow.color.hex() + "\"";
        num(op.shadow.blur);
        num(op.shadow.dx);
        num(op.shadow.dy);
        out += ']';
        break;
      case DrawOp::Kind::Erase:
        out += op.x != 0 ? "[\"erase\",1]" : "[\"erase\",0]";
        break;
      case DrawOp::Kind::Layer:
        out += "[\"layer\"";
        box();
        out += ']';
        break;
      case DrawOp::Kind::EndLayer:
        out += "[\"endLayer\"]";
        break;
    }
  }
  out += ']';
  return out;
}

}  // namespace qf::draw
