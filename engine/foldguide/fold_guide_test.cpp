#include "engine/foldguide/fold_guide.h"

#include <gtest/gtest.h>

#include "engine/error.h"

namespace qf::foldguide {
namespace {

using nlohmann::json;

TEST(FoldGuide, RefusesWhatIsNotAFoldVariant) {
  for (const json& args : {json{{"fold", "origami"}}, json{{"fold", "mini8"}, {"vi", 1}}, json{{"fold", "roll"}, {"vi", 0.5}},
                           json{{"fold", "roll"}, {"vi", -1}}, json::object()})
    EXPECT_THROW(guideParams(args), Error) << args.dump();
}

// The page is handed one camera per step and the frames to play between them;
// at the end the zine lies in reading position with its front towards the
// viewer.
TEST(FoldGuide, FramesEndWithTheFrontFacingTheViewer) {
  auto m = guideMotion(guideParams({{"fold", "french"}, {"aspect", 297.0 / 210}, {"pw", 210}}));
  ASSERT_TRUE(m);
  json g = guideJson(*m);
  EXPECT_EQ(g["fits"].size(), g["steps"].size());
  EXPECT_EQ(g["fits"].back()["elevation"], 64);
  json end = guideFrame(*m, 1);
  EXPECT_EQ(end["step"], 3);
  EXPECT_EQ(end["panels"].size(), 4u);
  // The Cover panel (3): counter-clockwise corners seen from the front, so
  // its normal points out of the screen.
  const json& c = end["panels"][3];
  Vec3 a{c[0], c[1], c[2]}, b{c[3], c[4], c[5]}, d{c[9], c[10], c[11]};
  EXPECT_GT(cross(b - a, d - a).z, 0.9);
}

}  // namespace
}  // namespace qf::foldguide
