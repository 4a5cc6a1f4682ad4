#include "native/cairo_painter.h"

#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "native/box_blur.h"

namespace qf::native {

namespace {

void setColor(cairo_t* cr, draw::Color c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0 * alpha);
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

// A 2 × 2 box average of premultiplied ARGB32; an odd last row or column
// is averaged with itself.
Surface halve(cairo_surface_t* src) {
  cairo_surface_flush(src);
  const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
  const int ow = std::max(1, w / 2), oh = std::max(1, h / 2);
  Surface out = makeSurface(ow, oh);
  const uint8_t* in = cairo_image_surface_get_data(src);
  const int is = cairo_image_surface_get_stride(src);
  uint8_t* o = cairo_image_surface_get_data(out.get());
  const int os = cairo_image_surface_get_stride(out.get());
  // Two channels at a time in 16-bit lanes: four samples of 255 and the
  // rounding stay below 2^16.
  auto avg = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    constexpr uint32_t m = 0x00FF00FFu, round = 0x00020002u;
    const uint32_t lo = (a & m) + (b & m) + (c & m) + (d & m) + round;
    const uint32_t hi = ((a >> 8) & m) + ((b >> 8) & m) + ((c >> 8) & m) + ((d >> 8) & m) + round;
    return ((lo >> 2) & m) | (((hi >> 2) & m) << 8);
  };
  for (int y = 0; y < oh; ++y) {
    const auto* r0 = reinterpret_cast<const uint32_t*>(in + static_cast<ptrdiff_t>(std::min(2 * y, h - 1)) * is);
    const auto* r1 = reinterpret_cast<const uint32_t*>(in + static_cast<ptrdiff_t>(std::min(2 * y + 1, h - 1)) * is);
    auto* d = reinterpret_cast<uint32_t*>(o + static_cast<ptrdiff_t>(y) * os);
    const int whole = w >= 2 ? std::min(ow, w / 2) : 0;
    for (int x = 0; x < whole; ++x) d[x] = avg(r0[2 * x], r0[2 * x + 1], r1[2 * x], r1[2 * x + 1]);
    for (int x = whole; x < ow; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      d[x] = avg(r0[x0], r0[x1], r1[x0], r1[x1]);
    }
  }
  cairo_surface_mark_dirty(out.get());
  return out;
}

}  // namespace

cairo_surface_t* MipCache::level(cairo_surface_t* picture, int level) {
  auto key = std::make_pair(picture, level);
  auto it = levels_.find(key);
  if (it != levels_.end()) return it->second.get();
  if (!pictures_.count(picture)) pictures_.emplace(picture, Surface(cairo_surface_reference(picture)));
  cairo_surface_t* up = level == 1 ? picture : this->level(picture, level - 1);
  return (levels_[key] = halve(up)).get();
}

CairoPainter::CairoPainter(cairo_t* cr, FontLibrary* fonts) : cr_(cr), fonts_(fonts) {
  // Canvas 2D's defaults, which the drawing code is written against.
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr_, 10);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

void CairoPainter::save() {
  cairo_save(cr_);
  saved_.push_back(state_);
}

void CairoPainter::restore() {
  // An unmatched restore leaves the state alone, as Canvas 2D does; inside
  // a layer that means one saved within the layer.
  if (saved_.size() <= (layers_.empty() ? 0 : layers_.back())) return;
  cairo_restore(cr_);
  state_ = saved_.back();
  saved_.pop_back();
}

void CairoPainter::setAlpha(double alpha) {
  if (alpha >= 0 && alpha <= 1) state_.alpha = alpha;  // Canvas ignores values out of range
}

void CairoPainter::setErasing(bool on) {
  // Cairo keeps its operator in the state cairo_save() saves, as Canvas keeps its composite.
  cairo_set_operator(cr_, on ? CAIRO_OPERATOR_DEST_OUT : CAIRO_OPERATOR_OVER);
}

void CairoPainter::beginLayer() {
  saved_.push_back(state_);
  layers_.push_back(saved_.size());
  cairo_push_group(cr_);
  // The layer is put down with the alpha of its start; inside it starts afresh.
  state_ = State{};
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
}

void CairoPainter::endLayer() {
  if (layers_.empty()) return;
  while (saved_.size() > layers_.back()) restore();
  layers_.pop_back();
  cairo_pop_group_to_source(cr_);
  state_ = saved_.back();
  saved_.pop_back();
  cairo_paint_with_alpha(cr_, state_.alpha);
}

void CairoPainter::setShadow(const draw::Shadow& shadow) {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  draw::Shadow d = shadow;
  d.dx = m.xx * shadow.dx + m.xy * shadow.dy;
  d.dy = m.yx * shadow.dx + m.yy * shadow.dy;
  d.blur = std::max(0.0, shadow.blur) * std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
  state_.shadow = d;
}

PictureRegion CairoPainter::shownPart(double x, double y, double w, double h) {
  cairo_matrix_t toPicture;
  cairo_get_matrix(cr_, &toPicture);
  cairo_matrix_t place;
  cairo_matrix_init(&place, w, 0, 0, h, x, y);
  cairo_matrix_multiply(&toPicture, &place, &toPicture);
  if (cairo_matrix_invert(&toPicture) != CAIRO_STATUS_SUCCESS) return {};
  double cx1, cy1, cx2, cy2;
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_clip_extents(cr_, &cx1, &cy1, &cx2, &cy2);
  cairo_restore(cr_);
  double px[4] = {cx1, cx2, cx1, cx2}, py[4] = {cy1, cy1, cy2, cy2};
  PictureRegion r{1e300, 1e300, -1e300, -1e300};
  for (int i = 0; i < 4; ++i) {
    cairo_matrix_transform_point(&toPicture, &px[i], &py[i]);
    r = {std::min(r.x0, px[i]), std::min(r.y0, py[i]), std::max(r.x1, px[i]), std::max(r.y1, py[i])};
  }
  return {std::max(0.0, r.x0), std::max(0.0, r.y0), std::min(1.0, r.x1), std::min(1.0, r.y1)};
}

void CairoPainter::image(const draw::ImageRef& ref, double x, double y, double w, double h) {
  if ((!images_ && !seen_) || !(w != 0) || !(h != 0)) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  const double spanW = std::hypot(m.xx * w, m.yx * w), spanH = std::hypot(m.xy * h, m.yy * h);
  if (seen_) {
    seen_(ref, spanW, spanH, shownPart(x, y, w, h));
    return;
  }
  cairo_surface_t* img = images_(ref, spanW, spanH);
  if (!img || cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) return;
  // A part of the picture: the whole one's size, the part placed within it.
  const std::optional<PictureCrop> crop = cropOf(img);
  int iw = crop ? crop->fullW : cairo_image_surface_get_width(img);
  int ih = crop ? crop->fullH : cairo_image_surface_get_height(img);
  if (iw <= 0 || ih <= 0) return;
  // How many device pixels one picture pixel covers, along its shorter reach.
  const double kx = spanW / iw, ky = spanH / ih;
  int level = 0;
  // Halved copies are of whole pictures only.
  for (double k = std::max(kx, ky); !crop && k < 0.5 && (iw >> (level + 1)) >= 1 && (ih >> (level + 1)) >= 1; k *= 2)
    ++level;
  if (level > 0) {
    img = mips_->level(img, level);
    iw = cairo_image_surface_get_width(img);
    ih = cairo_image_surface_get_height(img);
  }
  const double partX = crop ? crop->x : 0, partY = crop ? crop->y : 0;
  // Filling the picture's rectangle costs one pass; clipping to it and
  // painting would build a mask first. Only a faint picture needs that.
  auto resample = [img, iw, ih, partX, partY](cairo_t* cr, double alpha) {
    cairo_set_source_surface(cr, img, partX, partY);
    cairo_pattern_t* pat = cairo_get_source(cr);
    // Edge pixels repeat outwards, as a browser samples a drawn image's border;
    // Cairo's default would fade the picture's edge into the paper.
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_BILINEAR);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, iw, ih);
    if (alpha >= 1) {
      cairo_fill(cr);
    } else {
      cairo_clip(cr);
      cairo_paint_with_alpha(cr, alpha);
    }
  };
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, w / iw, h / ih);
  if (!scaled_) {
    resample(cr_, state_.alpha);
    cairo_restore(cr_);
    return;
  }
  // Kept resampled: the device box the picture covers within the clip.
  cairo_matrix_t toDevice;
  cairo_get_matrix(cr_, &toDevice);
  double px[4] = {0, static_cast<double>(iw), 0, static_cast<double>(iw)};
  double py[4] = {0, 0, static_cast<double>(ih), static_cast<double>(ih)};
  double lx = 1e300, ly = 1e300, hx = -1e300, hy = -1e300;
  for (int i = 0; i < 4; ++i) {
    cairo_matrix_transform_point(&toDevice, &px[i], &py[i]);
    lx = std::min(lx, px[i]);
    hx = std::max(hx, px[i]);
    ly = std::min(ly, py[i]);
    hy = std::max(hy, py[i]);
  }
  double cx1, cy1, cx2, cy2;
  cairo_identity_matrix(cr_);
  cairo_clip_extents(cr_, &cx1, &cy1, &cx2, &cy2);
  const std::array<int, 4> box{static_cast<int>(std::floor(std::max(lx, cx1))),
                               static_cast<int>(std::floor(std::max(ly, cy1))),
                               static_cast<int>(std::ceil(std::min(hx, cx2))),
                               static_cast<int>(std::ceil(std::min(hy, cy2)))};
  const ScaledPictures::Placed& placed = scaled_->placed(img, toDevice, box, [&](cairo_t* cr) { resample(cr, 1); });
  if (placed.raster) {
    cairo_set_source_surface(cr_, placed.raster.get(), placed.x, placed.y);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, box[0], box[1], box[2] - box[0], box[3] - box[1]);
    if (state_.alpha >= 1) {
      cairo_fill(cr_);
    } else {
      cairo_clip(cr_);
      cairo_paint_with_alpha(cr_, state_.alpha);
    }
  }
  cairo_restore(cr_);
}

void CairoPainter::shadowOfCurrent(double alpha) {
  const draw::Shadow& sh = state_.shadow;
  const double sigma = sh.blur / 2;
  double x1, y1, x2, y2;
  cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
  // The shape's box in device pixels, grown by the blur's reach and moved by the offset.
  double dx[4] = {x1, x2, x1, x2}, dy[4] = {y1, y1, y2, y2};
  double lx = 1e300, ly = 1e300, hx = -1e300, hy = -1e300;
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr_, &dx[i], &dy[i]);
    lx = std::min(lx, dx[i]);
    hx = std::max(hx, dx[i]);
    ly = std::min(ly, dy[i]);
    hy = std::max(hy, dy[i]);
  }
  const double reach = std::ceil(3 * sigma) + 1;
  lx += sh.dx - reach;
  hx += sh.dx + reach;
  ly += sh.dy - reach;
  hy += sh.dy + reach;
  // Only the part the clip lets through.
  double cx1, cy1, cx2, cy2;
  cairo_clip_extents(cr_, &cx1, &cy1, &cx2, &cy2);
  double cxs[4] = {cx1, cx2, cx1, cx2}, cys[4] = {cy1, cy1, cy2, cy2};
  double clx = 1e300, cly = 1e300, chx = -1e300, chy = -1e300;
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr_, &cxs[i], &cys[i]);
    clx = std::min(clx, cxs[i]);
    chx = std::max(chx, cxs[i]);
    cly = std::min(cly, cys[i]);
    chy = std::max(chy, cys[i]);
  }
  // The blur needs the shape beyond the clip, so only the result is cut.
  const int rx = static_cast<int>(std::floor(std::max(lx, clx - reach)));
  const int ry = static_cast<int>(std::floor(std::max(ly, cly - reach)));
  const int rw = static_cast<int>(std::ceil(std::min(hx, chx + reach))) - rx;
  const int rh = static_cast<int>(std::ceil(std::min(hy, chy + reach))) - ry;
  if (rw <= 0 || rh <= 0 || static_cast<double>(rw) * rh > 400e6) return;

  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, rw, rh);
  cairo_t* m = cairo_create(mask);
  cairo_matrix_t cm, shift, total;
  cairo_get_matrix(cr_, &cm);
  cairo_matrix_init_translate(&shift, sh.dx - rx, sh.dy - ry);
  cairo_matrix_multiply(&total, &cm, &shift);
  cairo_set_matrix(m, &total);
  cairo_path_t* path = cairo_copy_path(cr_);
  cairo_append_path(m, path);
  cairo_path_destroy(path);
  cairo_set_fill_rule(m, CAIRO_FILL_RULE_WINDING);
  cairo_set_antialias(m, CAIRO_ANTIALIAS_GOOD);
  cairo_set_source_rgba(m, 0, 0, 0, alpha);
  cairo_fill(m);
  cairo_destroy(m);
  blurA8(mask, sigma);

  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  setColor(cr_, sh.color);
  cairo_mask_surface(cr_, mask, rx, ry);
  cairo_restore(cr_);
  cairo_surface_destroy(mask);
}

void CairoPainter::fillCurrent(draw::Color color) {
  const double alpha = color.a / 255.0 * state_.alpha;
  const draw::Shadow& sh = state_.shadow;
  // Canvas leaves out a shadow that would lie exactly under its shape.
  if (sh.on() && alpha > 0 && (sh.blur > 0 || sh.dx != 0 || sh.dy != 0)) shadowOfCurrent(alpha);
  setColor(cr_, color, state_.alpha);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr_);
}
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
  fillCurrent(color);
}

void CairoPainter::stroke(const draw::Path& path, const draw::Stroke& s) {
  if (!(s.width > 0)) return;  // Canvas ignores a zero or negative line width
  setPath(path);
  setColor(cr_, s.color, state_.alpha);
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
  if (s.round) {
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  }
  cairo_stroke(cr_);
  cairo_set_dash(cr_, nullptr, 0, 0);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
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
  fillCurrent(style.color);
}

}  // namespace qf::native
