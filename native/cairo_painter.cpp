#include "native/cairo_painter.h"

#include <hb.h>

#include <cmath>
#include <string>
#include <vector>

namespace qf::native {

namespace {

void setColor(cairo_t* cr, draw::Color c) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

// Browsers keep font sizes in 1/64 pixel steps, cutting off the rest, so a
// 31.7 px text is set at 31.6875 px; widths only agree when sizes do.
double canvasFontSize(double size) { return std::floor(size * 64 + 1e-6) / 64; }

// Rounded to the same 1/64 pixel steps, the way browsers keep the em box.
double layoutRound(double v) { return std::round(v * 64) / 64; }

struct PlacedGlyph {
  unsigned id;
  double x, y;  // pen position in em units from the run's start, y up
};

struct Run {
  std::vector<PlacedGlyph> glyphs;
  double width = 0;  // in surface units, letter spacing included
};

// Shapes one line. Letter spacing goes after every cluster, the last one
// too, and turns off optional ligatures, as browsers do for spaced text.
Run shape(Face& face, std::string_view text, const draw::TextStyle& style) {
  Run run;
  // Canvas sets tabs, line feeds and the like as plain spaces; one call is one line.
  std::string utf8(text);
  for (char& ch : utf8)
    if (ch == '\t' || ch == '\n' || ch == '\f' || ch == '\r') ch = ' ';
  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf8(buf, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
  hb_buffer_guess_segment_properties(buf);
  std::vector<hb_feature_t> features;
  if (style.letterSpacing != 0) {
    for (const char* tag : {"liga", "clig"}) {
      hb_feature_t f{};
      f.tag = hb_tag_from_string(tag, -1);
      f.value = 0;
      f.start = HB_FEATURE_GLOBAL_START;
      f.end = HB_FEATURE_GLOBAL_END;
      features.push_back(f);
    }
  }
  hb_shape(face.hb, buf, features.data(), static_cast<unsigned>(features.size()));
  unsigned n = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, nullptr);
  const double size = canvasFontSize(style.font.size);
  const double toSurface = size / face.hbScale;
  double pen = 0;  // surface units
  run.glyphs.reserve(n);
  for (unsigned i = 0; i < n; ++i) {
    run.glyphs.push_back({info[i].codepoint, pen + pos[i].x_offset * toSurface, pos[i].y_offset * toSurface});
    pen += pos[i].x_advance * toSurface;
    bool clusterEnds = i + 1 == n || info[i + 1].cluster != info[i].cluster;
    if (clusterEnds) pen += style.letterSpacing;
  }
  run.width = pen;
  hb_buffer_destroy(buf);
  return run;
}

}  // namespace

CairoPainter::CairoPainter(cairo_t* cr, FontLibrary* fonts) : cr_(cr), fonts_(fonts) {
  // Canvas 2D's defaults, which the drawing code is written against.
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr_, 10);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

void CairoPainter::save() { cairo_save(cr_); }
void CairoPainter::restore() { cairo_restore(cr_); }
void CairoPainter::translate(double x, double y) { cairo_translate(cr_, x, y); }
void CairoPainter::rotate(double radians) { cairo_rotate(cr_, radians); }
void CairoPainter::scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }

void CairoPainter::setPath(const draw::Path& path) {
  cairo_new_path(cr_);
  const auto& pts = path.points();
  size_t k = 0;
  for (auto verb : path.verbs()) {
    switch (verb) {
      case draw::Path::Verb::Move:
        cairo_move_to(cr_, pts[k], pts[k + 1]);
        k += 2;
        break;
      case draw::Path::Verb::Line:
        cairo_line_to(cr_, pts[k], pts[k + 1]);
        k += 2;
        break;
      case draw::Path::Verb::Cubic:
        cairo_curve_to(cr_, pts[k], pts[k + 1], pts[k + 2], pts[k + 3], pts[k + 4], pts[k + 5]);
        k += 6;
        break;
      case draw::Path::Verb::Close:
        cairo_close_path(cr_);
        break;
    }
  }
}

void CairoPainter::fill(const draw::Path& path, draw::Color color) {
  setPath(path);
  setColor(cr_, color);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr_);
}

void CairoPainter::stroke(const draw::Path& path, const draw::Stroke& s) {
  if (!(s.width > 0)) return;  // Canvas ignores a zero or negative line width
  setPath(path);
  setColor(cr_, s.color);
  cairo_set_line_width(cr_, s.width);
  // An odd dash list repeats once to make it even, as Canvas's setLineDash does.
  std::vector<double> dash = s.dash;
  if (dash.size() % 2 == 1) dash.insert(dash.end(), s.dash.begin(), s.dash.end());
  bool usable = !dash.empty();
  double sum = 0;
  for (double d : dash) {
    if (!(d >= 0)) usable = false;
    sum += d;
  }
  if (usable && sum > 0) cairo_set_dash(cr_, dash.data(), static_cast<int>(dash.size()), 0);
  else cairo_set_dash(cr_, nullptr, 0, 0);
  cairo_stroke(cr_);
  cairo_set_dash(cr_, nullptr, 0, 0);
}

void CairoPainter::clip(const draw::Path& path) {
  setPath(path);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr_);
}

double CairoPainter::measureText(std::string_view utf8, const draw::TextStyle& style) {
  if (!fonts_ || utf8.empty()) return 0;
  auto hold = fonts_->lock();
  Face* face = fonts_->face(style.font);
  if (!face) return 0;
  return shape(*face, utf8, style).width;
}

void CairoPainter::text(std::string_view utf8, double x, double y, const draw::TextStyle& style) {
  const double size = canvasFontSize(style.font.size);
  if (!fonts_ || utf8.empty() || !(size > 0)) return;
  auto hold = fonts_->lock();
  Face* face = fonts_->face(style.font);
  if (!face) return;
  Run run = shape(*face, utf8, style);

  const double k = size / face->unitsPerEm;  // font units → surface
  double x0 = x;
  if (style.align == draw::Align::Center) x0 -= run.width / 2;
  else if (style.align == draw::Align::Right) x0 -= run.width;
  // The em box comes from the size as asked, not the one glyphs are set at,
  // each half rounded on its own: that is where browsers put the baselines.
  const double em = style.font.size / face->unitsPerEm;
  const double emAscent = layoutRound(face->unitMetrics.emAscent * em);
  const double emDescent = layoutRound(face->unitMetrics.emDescent * em);
  double y0 = y;
  switch (style.baseline) {
    case draw::Baseline::Alphabetic: break;
    case draw::Baseline::Top: y0 += emAscent; break;
    case draw::Baseline::Middle: y0 += (emAscent - emDescent) / 2; break;
    case draw::Baseline::Bottom: y0 -= emDescent; break;
  }
  // Browsers put the baseline of a line that runs along the pixel rows
  // (upright or turned 180°) on a whole device pixel, and place glyphs finer
  // than a pixel only along the line; doing the same keeps a side drawn here
  // pixel for pixel where the editor shows it at the same scale.
  cairo_matrix_t mtx;
  cairo_get_matrix(cr_, &mtx);
  constexpr double kNearlyZero = 1.0 / 4096;
  if (std::abs(mtx.xy) < kNearlyZero && std::abs(mtx.yx) < kNearlyZero && mtx.yy != 0) {
    double dx = x0, dy = y0;
    cairo_user_to_device(cr_, &dx, &dy);
    dy = std::round(dy);
    cairo_device_to_user(cr_, &dx, &dy);
    y0 = dy;
  }

  cairo_new_path(cr_);
  for (const auto& g : run.glyphs) {
    const Face::Outline& o = face->outline(g.id);
    const double ox = x0 + g.x, oy = y0 - g.y;
    size_t p = 0;
    for (uint8_t verb : o.verbs) {
      const double* q = o.points.data() + p;
      switch (verb) {
        case 0:
          cairo_move_to(cr_, ox + q[0] * k, oy - q[1] * k);
          p += 2;
          break;
        case 1:
          cairo_line_to(cr_, ox + q[0] * k, oy - q[1] * k);
          p += 2;
          break;
        case 2:
          cairo_curve_to(cr_, ox + q[0] * k, oy - q[1] * k, ox + q[2] * k, oy - q[3] * k, ox + q[4] * k,
                         oy - q[5] * k);
          p += 6;
          break;
        default:
          cairo_close_path(cr_);
          break;
      }
    }
  }
  setColor(cr_, style.color);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr_);
}

}  // namespace qf::native
