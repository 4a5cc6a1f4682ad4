#include "engine/looks/copy_width.h"

#include <gtest/gtest.h>

namespace qf::looks {
namespace {

TEST(CopyWidth, PowersOfTwoFrom512WithinThePhotoAndTheScreen) {
  struct Case {
    double need;
    int natural, preview;
    bool screen;
    int width;
  };
  const Case cases[] = {
      {100, 6000, 2000, true, 512},    {470, 6000, 2000, true, 1024},  // 1.1 × 470 is past 512
      {3000, 6000, 2000, false, 4096}, {3000, 3000, 2000, false, 3000},  // an export never above the photo
      {3000, 6000, 2000, true, 2048},  {3000, 6000, 3000, true, 3000},   // the screen stops at its preview
      {800, 300, 0, true, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.need);
    EXPECT_EQ(copyWidth(c.need, c.natural, c.preview, c.screen), c.width);
  }
}

}  // namespace
}  // namespace qf::looks
