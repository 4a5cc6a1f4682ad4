#include "native/side_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "engine/draw/side_drawing.h"

namespace qf::native {
namespace {

const std::string kDrawn = std::string(QF_FIXTURE_DIR) + "/zines/drawn";

PictureNeeds needsAt(const ZineFolder& folder, double dpi) {
  return pictureNeeds(folder.images, [&](CairoPainter& p) {
    draw::renderPage(p, folder.zine, 0, 0, dpi, 0, false, folder.images);
  });
}

// The drawn fixture's photos are 90 to 160 pixels wide in panels of a few
// centimetres: small at 10 dpi, larger than they are at 300.
TEST(SidePictures, EachPhotoIsAskedForAtTheScaleItIsDrawn) {
  const ZineFolder folder = readZineFolder(kDrawn);
  const PictureNeeds small = needsAt(folder, 10), large = needsAt(folder, 300);
  // The missing photo "igone" is asked for by none.
  EXPECT_EQ(small.size(), 4u);
  EXPECT_EQ(large.size(), 4u);
  for (const auto& [id, need] : small) {
    EXPECT_GE(need.eighths, 1) << id;
    EXPECT_LT(need.eighths, 8) << id << " at 10 dpi";
    EXPECT_EQ(large.at(id).eighths, 8) << id << " at 300 dpi";
  }
  // The sunset also fills half of a split frame; its largest frame decides.
  EXPECT_GE(small.at("isunset").eighths, small.at("iwebp").eighths);
}

// Each photo is asked for in the part its frames show, and that part, cut
// from the whole and marked with its place, draws the side as the whole
// pictures do (to the rounding of the resampler): the zoomed and turned sunset in one frame and half of a split
// one shows less than all of it.
TEST(SidePictures, ThePartsAskedForDrawTheSideAsTheWholesDo) {
  const ZineFolder folder = readZineFolder(kDrawn);
  const double dpi = 150;
  const PictureNeeds needs = needsAt(folder, dpi);
  ASSERT_EQ(needs.size(), 4u);
  for (const auto& [id, need] : needs) {
    EXPECT_GE(need.part.x0, 0) << id;
    EXPECT_LE(need.part.x1, 1) << id;
    EXPECT_LT(need.part.x0, need.part.x1) << id;
    EXPECT_LT(need.part.y0, need.part.y1) << id;
  }
  EXPECT_FALSE(needs.at("isunset").part.whole());

  std::map<std::string, Surface> parts;
  for (const auto& [id, need] : needs) {
    cairo_surface_t* whole = folder.picture(id);
    const int W = cairo_image_surface_get_width(whole), H = cairo_image_surface_get_height(whole);
    const int x0 = std::max(0, static_cast<int>(std::floor(need.part.x0 * W)) - 2);
    const int y0 = std::max(0, static_cast<int>(std::floor(need.part.y0 * H)) - 2);
    const int x1 = std::min(W, static_cast<int>(std::ceil(need.part.x1 * W)) + 2);
    const int y1 = std::min(H, static_cast<int>(std::ceil(need.part.y1 * H)) + 2);
    Surface part = makeSurface(x1 - x0, y1 - y0);
    cairo_t* cr = cairo_create(part.get());
    cairo_set_source_surface(cr, whole, -x0, -y0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    setCrop(part.get(), {W, H, x0, y0});
    parts[id] = std::move(part);
  }
  auto drawWith = [&](ImageSource source) {
    const draw::SideSurface size = draw::renderSize(folder.zine.sheets[0], dpi);
    Surface s = makeSurface(size.w, size.h);
    cairo_t* cr = cairo_create(s.get());
    {
      CairoPainter p(cr, nullptr);
      p.setImages(std::move(source));
      draw::renderPage(p, folder.zine, 0, 0, dpi, 0, false, folder.images);
    }
    cairo_destroy(cr);
    return s;
  };
  Surface fromWholes = drawWith(folder.source());
  Surface fromParts = drawWith([&](const draw::ImageRef& ref, double, double) -> cairo_surface_t* {
    auto it = parts.find(ref.id);
    return it == parts.end() ? nullptr : it->second.get();
  });
  // Placed from another origin, a picture's sampling positions round a
  // little differently in pixman's fixed point: a level or two here and there.
  EXPECT_EQ(compareImages(fromWholes.get(), fromParts.get(), 2).differing, 0);
}

// A picture drawn by sides 0 and 2 is made once, stays while side 2 is to
// come, and is let go when it is drawn; a budget of nothing lets it go as
// soon as no side in flight draws it, and it is made again for side 2.
// One worker: it has let go of a task by the time it answers the next.
TEST(SidePictures, PicturesLiveNoLongerThanTheSidesThatDrawThem) {
  const ZineFolder folder = readZineFolder(kDrawn);
  const draw::ImageRef sunset{"isunset", draw::ImageSource::Full, ""}, tree{"itree", draw::ImageSource::Full, ""};
  for (std::size_t budget : {std::size_t{1} << 30, std::size_t{0}}) {
    std::weak_ptr<Surface> first, again;
    {
      ThreadPool pool(1);
      SidePictures pictures(folder, {{{"isunset", {4, {}}}}, {{"itree", {8, {}}}}, {{"isunset", {4, {}}}}}, budget);
      {
        const SidePictures::Held held = pictures.start(0, pool);
        first = held.at("isunset").get();
        ASSERT_FALSE(first.expired());
        EXPECT_EQ(cairo_image_surface_get_width(first.lock()->get()), 80);
        EXPECT_EQ(SidePictures::source(held)(sunset, 10, 10), first.lock()->get());
        EXPECT_EQ(SidePictures::source(held)(tree, 10, 10), nullptr);
      }
      pictures.finish(0);
      pictures.start(1, pool).at("itree").get();
      pictures.finish(1);
      EXPECT_EQ(first.expired(), budget == 0) << budget;
      {
        const SidePictures::Held held = pictures.start(2, pool);
        again = held.at("isunset").get();
        EXPECT_EQ(again.lock() == first.lock(), budget > 0) << budget;
      }
      pictures.finish(2);
    }
    EXPECT_TRUE(again.expired()) << budget;
  }
}

}  // namespace
}  // namespace qf::native
