#include "native/scaled_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "native/cairo_painter.h"
#include "native/image_decode.h"

namespace qf::native {
namespace {

Surface sunset() {
  std::ifstream in(std::string(QF_FIXTURE_DIR) + "/zines/drawn/p/sunset.jpg", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return decodeImage(bytes);
}

// Three placings of one picture, as a side draws photos in frames: shrunk
// under a rounded clip, turned, and faint; `shift` moves the first.
Surface drawScene(cairo_surface_t* picture, double shift, std::shared_ptr<ScaledPictures> kept) {
  Surface s = makeSurface(300, 200);
  cairo_t* cr = cairo_create(s.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  {
    CairoPainter p(cr, nullptr);
    p.setImages([picture](const draw::ImageRef&, double, double) { return picture; });
    if (kept) p.setScaledPictures(kept);
    const draw::ImageRef ref{"isunset", draw::ImageSource::Full, ""};
    p.save();
    draw::Path rounded;
    rounded.roundRect(10, 10, 120, 90, 12);
    p.clip(rounded);
    p.image(ref, 5.25 + shift, 3.5, 130.3, 97.7);
    p.restore();
    p.save();
    p.translate(210, 100);
    p.rotate(0.3);
    p.image(ref, -60, -45, 120, 90);
    p.restore();
    p.setAlpha(0.5);
    p.image(ref, 20, 120, 100, 75);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s.get());
  return s;
}

// Kept resampled, a picture copied into place looks as it does resampled in
// place, the second drawing as the first, and one that moved is resampled
// again where it now is. Within rounding, but for the few pixels that a
// picture's edge and the clip's both cross: there the two coverages are
// multiplied rather than intersected.
TEST(ScaledPictures, CopiedPicturesLookAsResampledOnes) {
  const Surface picture = sunset();
  auto kept = std::make_shared<ScaledPictures>();
  const Surface direct = drawScene(picture.get(), 0, nullptr);
  const Surface first = drawScene(picture.get(), 0, kept);
  const Surface second = drawScene(picture.get(), 0, kept);
  EXPECT_EQ(compareImages(first.get(), second.get(), 0).differing, 0);
  const ImageDiff d = compareImages(direct.get(), second.get(), 2);
  EXPECT_LE(d.differing, 8) << "largest " << d.maxDelta;
  const Surface moved = drawScene(picture.get(), 7.4, kept);
  const Surface movedDirect = drawScene(picture.get(), 7.4, nullptr);
  const ImageDiff m = compareImages(movedDirect.get(), moved.get(), 2);
  EXPECT_LE(m.differing, 8) << "largest " << m.maxDelta;
  EXPECT_GT(compareImages(moved.get(), second.get(), 2).differing, 100);
}

}  // namespace
}  // namespace qf::native
