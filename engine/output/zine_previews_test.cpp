#include "engine/output/zine_previews.h"

#include <gtest/gtest.h>

#include "engine/error.h"
#include "engine/output/zine_file_fixture.h"

namespace qf::output {
namespace {

using namespace testing;

std::vector<std::string> drawn(const PreviewPlan& plan) {
  std::vector<std::string> keys;
  for (const SidePlan& s : plan.sides)
    if (s.draw) keys.push_back(s.key);
  return keys;
}

// Draws (here: stands in a picture for) everything the plan asks for.
DrawnPreviews drawFor(const PreviewPlan& plan) {
  const Bytes jpeg = readFile(repoPath("tests/fixtures/pdf/quadrants.jpg"));
  DrawnPreviews d;
  for (const SidePlan& s : plan.sides)
    if (s.draw) d.sides[s.key] = {s.sig, {jpeg, s.w, s.h, s.pageW, s.pageH}};
  if (plan.thumbnail) d.thumbnail = {plan.sides[0].sig, "th"};
  if (plan.cover) d.cover = {plan.coverSig, "tc"};
  return d;
}

void drawAndKeep(ZinePreviews& previews, const PreviewPlan& plan) {
  previews.keep(plan, drawFor(plan));
  EXPECT_TRUE(previews.complete(plan));
}

TEST(ZinePreviews, RedrawsOnlyTheSidesThatChanged) {
  model::Zine z = sampleZine(2, 1);
  nlohmann::json settings = nlohmann::json::object();
  ZinePreviews previews;

  PreviewPlan first = previews.plan(z, settings);
  EXPECT_EQ(drawn(first), (std::vector<std::string>{"0|0", "0|1", "1|0", "1|1"}));
  EXPECT_TRUE(first.thumbnail);
  ASSERT_TRUE(first.cover);
  // A4 landscape at 144 dpi.
  EXPECT_EQ(first.sides[0].w, 1684);
  EXPECT_EQ(first.sides[0].h, 1191);
  drawAndKeep(previews, first);

  // Written again without changes: nothing is drawn, the same pages come back.
  const PreviewPlan again = previews.plan(z, settings);
  EXPECT_TRUE(drawn(again).empty());
  EXPECT_FALSE(again.thumbnail);
  EXPECT_FALSE(again.cover);
  EXPECT_EQ(previews.pages(again).size(), 4u);
  drawAndKeep(previews, again);
  EXPECT_EQ(previews.thumbnail(), "th");
  EXPECT_EQ(previews.cover(), "tc");

  z.sheets[1].sides[1].texts.push_back({});
  const PreviewPlan oneText = previews.plan(z, settings);
  EXPECT_EQ(drawn(oneText), (std::vector<std::string>{"1|1"}));
  EXPECT_FALSE(oneText.thumbnail);
  EXPECT_FALSE(oneText.cover);
  EXPECT_THROW(previews.pages(oneText), Error);
  drawAndKeep(previews, oneText);

  z.sheets[0].sides[1].frames[0].id = "i0";
  const PreviewPlan coverSheet = previews.plan(z, settings);
  EXPECT_EQ(drawn(coverSheet), (std::vector<std::string>{"0|1"}));
  EXPECT_TRUE(coverSheet.cover);
  drawAndKeep(previews, coverSheet);

  settings["gF"] = true;
  EXPECT_EQ(drawn(previews.plan(z, settings)).size(), 4u);
  settings.erase("gF");
  // A zine look redraws the sheets that follow it, not one that switched looks off.
  z.sheets[1].fxs = "off";
  drawAndKeep(previews, previews.plan(z, settings));
  z.fx = nlohmann::json{{"on", true}, {"st", nlohmann::json::array({{{"id", "warm"}, {"n", "Warm"}, {"a", 1}}})}};
  EXPECT_EQ(drawn(previews.plan(z, settings)), (std::vector<std::string>{"0|0", "0|1"}));
}

// Pages drawn for an older state of the zine are not taken: the side is
// still to draw.
TEST(ZinePreviews, TakesOnlyPagesOfTheCurrentState) {
  model::Zine z = sampleZine(1, 0);
  ZinePreviews previews;
  const PreviewPlan before = previews.plan(z, nlohmann::json::object());
  DrawnPreviews old = drawFor(before);
  z.sheets[0].sides[1].texts.push_back({});
  const PreviewPlan now = previews.plan(z, nlohmann::json::object());
  previews.keep(now, std::move(old));
  EXPECT_FALSE(previews.complete(now));
  EXPECT_THROW(previews.pages(now), Error);
  EXPECT_EQ(drawn(previews.plan(z, nlohmann::json::object())), (std::vector<std::string>{"0|1"}));
}

}  // namespace
}  // namespace qf::output
