#include "native/side_pictures.h"

#include <gtest/gtest.h>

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
  for (const auto& [id, eighths] : small) {
    EXPECT_GE(eighths, 1) << id;
    EXPECT_LT(eighths, 8) << id << " at 10 dpi";
    EXPECT_EQ(large.at(id), 8) << id << " at 300 dpi";
  }
  // The sunset also fills half of a split frame; its largest frame decides.
  EXPECT_GE(small.at("isunset"), small.at("iwebp"));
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
      SidePictures pictures(folder, {{{"isunset", 4}}, {{"itree", 8}}, {{"isunset", 4}}}, budget);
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
