/*
 * Checks record creation, the choice of date and the size sums, with fixed times and a fixed
 * random source so that the id can be predicted.
 */
#include "engine/pictures/photo_record.h"

#include <gtest/gtest.h>

namespace qf::pictures {
namespace {

TEST(PhotoRecord, NewRecord) {
  model::Random rnd("abcd");
  auto r = newPhotoRecord("IMG_1.jpg", "image/jpeg", 1234, 4000, 3000, 0, 1600000000000, 1700000000000, rnd);
  EXPECT_EQ(r.id, "i" + model::base36(1700000000000) + "abcd");
  EXPECT_EQ(r.d0, 1600000000000);
  EXPECT_EQ(r.d, 1600000000000);  // no camera date: the file's time
  EXPECT_TRUE(r.pvq);
  auto entry = bankEntry(r);
  EXPECT_EQ(entry.id, r.id);
  EXPECT_EQ(entry.d, 1600000000000.0);
  EXPECT_FALSE(entry.t);  // no thumbnail yet

  r.turl = "data:image/jpeg;base64,AAAA";
  // Both dates are cleared because bankEntry falls back to d0 when d is 0.
  r.d = r.d0 = 0;
  entry = bankEntry(r);
  EXPECT_EQ(entry.t, r.turl);
  EXPECT_FALSE(entry.d);  // undated
}

TEST(PhotoRecord, PicDate) {
  EXPECT_EQ(picDate(5, 9), 5);
  EXPECT_EQ(picDate(0, 9), 9);
  EXPECT_EQ(picDate(0, 0), 0);
  // Negative values count as missing, not as early dates.
  EXPECT_EQ(picDate(-1, -1), 0);
}

TEST(PhotoRecord, PreviewAndThumbSizes) {
  // 2001 by 1000 is just past previewAbove: 1000 × 2000/2001 is about 999.5, rounded to 1000. For
  // 10000 by 3 the phone height comes to 0.42 and would round to 0, so the floor of 1 holds it.
  struct Case {
    int w, h;
    std::optional<PixelSize> preview, phone, thumb;
  } cases[] = {
      {2000, 1000, std::nullopt, std::nullopt, PixelSize{240, 120}},
      {2001, 1000, PixelSize{2000, 1000}, PixelSize{1400, 700}, PixelSize{240, 120}},
      {3000, 4000, PixelSize{1500, 2000}, PixelSize{1050, 1400}, PixelSize{180, 240}},
      {100, 50, std::nullopt, std::nullopt, PixelSize{100, 50}},  // never enlarged
      {10000, 3, PixelSize{2000, 1}, PixelSize{1400, 1}, PixelSize{240, 1}},
      {0, 50, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(previewSize(c.w, c.h), c.preview) << c.w << "×" << c.h;
    EXPECT_EQ(previewSize(c.w, c.h, phonePreviewPx), c.phone) << c.w << "×" << c.h;
    EXPECT_EQ(thumbSize(c.w, c.h), c.thumb) << c.w << "×" << c.h;
  }
}

}  // namespace
}  // namespace qf::pictures
