// Drawing sides natively: the editor's redraw while dragging (one side, 8
// photos from their 2000-pixel previews, 4 texts with soft shadows, on a
// 2000-pixel surface), and one A4 side at 300 dpi from full-size photos as
// the export draws it, with libjpeg-turbo encoding that same raster as the
// reference the export's budget is measured against.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/side_drawing.h"
#include "native/cairo_painter.h"
#include "native/font_library.h"
#include "native/png.h"
#include "native/side_rasters.h"

namespace {

using namespace qf;

// A photo-like picture: gradients and shapes, no flat areas to flatter the
// resampler.
native::Surface photo(int w, int h, int seed) {
  native::Surface s = native::makeSurface(w, h);
  cairo_t* cr = cairo_create(s.get());
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.8, 0.3 + 0.05 * seed, 0.2);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.1, 0.3, 0.9 - 0.05 * seed);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  for (int i = 0; i < 40; ++i) {
    cairo_set_source_rgba(cr, (i * 37 % 100) / 100.0, (i * 53 % 100) / 100.0, (i * 71 % 100) / 100.0, 0.6);
    cairo_arc(cr, (i * 97 + seed * 13) % w, (i * 61 + seed * 29) % h, h / 12.0, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return s;
}

struct Scene {
  model::Zine zine;
  draw::ImageTable images;
  std::map<std::string, native::Surface> pictures;
};

// A mini zine with a photo in every panel and four shadowed texts.
Scene scene(int pictureW, int pictureH, bool previews) {
  Scene s;
  s.zine.sheets.push_back(model::blankSheet("S", "mini8", 0, "A4", 'l', 3, 2));
  auto& side = s.zine.sheets[0].sides[0];
  for (int i = 0; i < 8; ++i) {
    model::Photo ph;
    ph.id = "i" + std::to_string(i);
    s.zine.bank.push_back(ph);
    side.frames[static_cast<size_t>(i)].id = ph.id;
    side.frames[static_cast<size_t>(i)].z = 1.1;
    // Two photos turned a little: a turned picture takes the resampler's slow path.
    side.frames[static_cast<size_t>(i)].r = i % 4 == 1 ? 4 : 0;
    draw::PhotoPixels px;
    px.full = {6000, 4000};
    if (previews) px.preview = draw::PictureSize{static_cast<double>(pictureW), static_cast<double>(pictureH)};
    else px.full = {static_cast<double>(pictureW), static_cast<double>(pictureH)};
    s.images[ph.id] = px;
    // Two pictures shared by the eight photos keep the memory sensible.
    if (i < 2) s.pictures[ph.id] = photo(pictureW, pictureH, i);
  }
  for (int k = 0; k < 4; ++k) {
    model::Text t;
    t.t = "Summer\nnotes " + std::to_string(k);
    t.x = 0.125 + 0.25 * k;
    t.y = 0.75;
    t.font = "Fraunces";
    t.w = 600;
    t.fs = 9;
    t.ls = 8;
    t.col = "#FFFFFF";
    t.on = true;
    t.sb = 2;
    side.texts.push_back(t);
  }
  return s;
}

native::ImageSource sourceOf(const Scene& s) {
  return [&s](const draw::ImageRef& ref, double, double) -> cairo_surface_t* {
    const int i = std::stoi(ref.id.substr(1)) % 2;
    return s.pictures.at("i" + std::to_string(i)).get();
  };
}

constexpr int kScreenW = 2000;
const int kScreenH = static_cast<int>(std::lround(kScreenW * 210.0 / 297));

// One screen redraw of the scene's side, as the editor draws it.
void drawScreenSide(const Scene& s, native::FontLibrary& fonts, const native::Surface& surface,
                    std::shared_ptr<native::MipCache> mips, std::shared_ptr<native::ScaledPictures> kept = {}) {
  draw::DrawOptions o;
  o.previews = o.fast = o.screen = true;
  cairo_t* cr = cairo_create(surface.get());
  {
    native::CairoPainter p(cr, &fonts);
    p.setImages(sourceOf(s));
    p.setMipCache(std::move(mips));
    if (kept) p.setScaledPictures(std::move(kept));
    draw::drawSide(p, s.zine, 0, 0, kScreenW, kScreenH, true, o, {}, s.images);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  benchmark::ClobberMemory();
}

void BM_RedrawSide2000(benchmark::State& state) {
  const Scene s = scene(2000, 1333, true);
  native::FontLibrary fonts(QF_FONT_DIR);
  native::Surface surface = native::makeSurface(kScreenW, kScreenH);
  // While dragging, the same previews are drawn frame after frame: their
  // halved copies are kept.
  auto mips = std::make_shared<native::MipCache>();
  for (auto _ : state) drawScreenSide(s, fonts, surface, mips);
  state.counters["px"] = static_cast<double>(kScreenW) * kScreenH;
}
BENCHMARK(BM_RedrawSide2000)->Unit(benchmark::kMillisecond);

// The same while the first frame's photo is dragged: each redraw moves it,
// and the other pictures are copied as the drawing before resampled them.
void BM_DragInSide2000(benchmark::State& state) {
  Scene s = scene(2000, 1333, true);
  native::FontLibrary fonts(QF_FONT_DIR);
  native::Surface surface = native::makeSurface(kScreenW, kScreenH);
  auto mips = std::make_shared<native::MipCache>();
  auto kept = std::make_shared<native::ScaledPictures>();
  int step = 0;
  for (auto _ : state) {
    s.zine.sheets[0].sides[0].frames[0].x = 0.1 + 0.0013 * (step++ % 40);
    drawScreenSide(s, fonts, surface, mips, kept);
  }
  state.counters["px"] = static_cast<double>(kScreenW) * kScreenH;
}
BENCHMARK(BM_DragInSide2000)->Unit(benchmark::kMillisecond);

// On a raster used again from the side before, as the export draws its sides.
native::Surface drawA4(const Scene& s, native::FontLibrary& fonts, native::SideRasters& rasters,
                       std::shared_ptr<native::MipCache> mips = {}) {
  const draw::SideSurface size = draw::renderSize(s.zine.sheets[0], 300);
  native::Surface surface = rasters.take(size.w, size.h);
  cairo_t* cr = cairo_create(surface.get());
  {
    native::CairoPainter p(cr, &fonts);
    p.setImages(sourceOf(s));
    if (mips) p.setMipCache(mips);
    draw::renderPage(p, s.zine, 0, 0, 300, 0, false, s.images);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  return surface;
}

void BM_A4Side300Dpi(benchmark::State& state) {
  const Scene s = scene(6000, 4000, false);
  native::FontLibrary fonts(QF_FONT_DIR);
  native::SideRasters rasters;
  for (auto _ : state) rasters.giveBack(drawA4(s, fonts, rasters));
  state.counters["px"] = 3508.0 * 2480;
}
BENCHMARK(BM_A4Side300Dpi)->Unit(benchmark::kMillisecond);

// The same with the photos' halved copies already made (an export keeps
// them from one side to the next): the drawing alone.
void BM_A4Side300DpiKeptHalves(benchmark::State& state) {
  const Scene s = scene(6000, 4000, false);
  native::FontLibrary fonts(QF_FONT_DIR);
  auto mips = std::make_shared<native::MipCache>();
  native::SideRasters rasters;
  rasters.giveBack(drawA4(s, fonts, rasters, mips));
  for (auto _ : state) rasters.giveBack(drawA4(s, fonts, rasters, mips));
}
BENCHMARK(BM_A4Side300DpiKeptHalves)->Unit(benchmark::kMillisecond);

// As the export draws it now: its 6000 × 4000 photos decoded at 3/8, the
// eighth that gives a mini8 panel the pixels it needs at 300 dpi.
void BM_A4Side300DpiAtDrawnScale(benchmark::State& state) {
  const Scene s = scene(2250, 1500, true);
  native::FontLibrary fonts(QF_FONT_DIR);
  native::SideRasters rasters;
  for (auto _ : state) rasters.giveBack(drawA4(s, fonts, rasters));
  state.counters["px"] = 3508.0 * 2480;
}
BENCHMARK(BM_A4Side300DpiAtDrawnScale)->Unit(benchmark::kMillisecond);

// The reference: libjpeg-turbo encoding the drawn A4 raster at quality 0.92.
void BM_A4JpegEncodeReference(benchmark::State& state) {
  const Scene s = scene(6000, 4000, false);
  native::FontLibrary fonts(QF_FONT_DIR);
  native::SideRasters rasters;
  native::Surface surface = drawA4(s, fonts, rasters);
  const int w = cairo_image_surface_get_width(surface.get()), h = cairo_image_surface_get_height(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  for (auto _ : state) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 4;
    c.in_color_space = JCS_EXT_BGRX;  // Cairo's ARGB32 on little-endian machines
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 92, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
      JSAMPROW row = const_cast<unsigned char*>(data + static_cast<size_t>(c.next_scanline) * stride);
      jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    benchmark::DoNotOptimize(outSize);
    std::free(out);
  }
}
BENCHMARK(BM_A4JpegEncodeReference)->Unit(benchmark::kMillisecond);

}  // namespace
