/*
 * Drives the engine from outside, through dispatched JSON actions and named views, and checks the
 * page lists, export plans, test page, trim line and PDF output. Each test makes its own Engine,
 * so nothing carries over between tests, but the steps inside one test build on each other. A zine
 * is started through a shared helper, which can also add a sheet to the open one. Refused requests
 * are expected to come back as JSON with an "error" key, not as exceptions.
 */
#include "engine/api/engine.h"
#include "engine/api/test_calls.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace qf {
namespace {

using nlohmann::json;
using testing::view;

// With add set, the fold becomes a further sheet of the open zine. The time and random text are
// fixed so that runs repeat. A failed ASSERT here leaves only this helper, and the calling test
// goes on.
void start(Engine& e, const std::string& fold, bool add = false) {
  json r = json::parse(e.dispatch(json{{"a", "zine.start"}, {"fold", fold}, {"vi", 0}, {"paper", "A4"}, {"o", "p"},
                                       {"name", "Trip"}, {"add", add}, {"now", 1700000000000},
                                       {"rnd", "k3j4h5g6f7d8s9a0q1w2e3r4"}}
                                      .dump()));
  ASSERT_EQ(r["ok"], true) << r;
}

TEST(OutputViews, PagesOfATwoSidedFoldInReadingOrder) {
  Engine e;
  start(e, "gatefold");
  json pages = view(e, "pages");
  ASSERT_TRUE(pages.is_array()) << pages;
  // The covers on the back side read first, then the inside, the backs last.
  const std::vector<std::tuple<std::string, int, int>> want = {
      {"Cover L", 1, 3}, {"Cover R", 1, 0}, {"Door L", 0, 0}, {"Inside L", 0, 1},
      {"Inside R", 0, 2}, {"Door R", 0, 3}, {"Back", 1, 1},   {"Back", 1, 2}};
  // The sizes must match before the loop, since it indexes pages by the positions in want.
  ASSERT_EQ(pages.size(), want.size()) << pages;
  for (size_t i = 0; i < want.size(); ++i) {
    const json& p = pages[i];
    EXPECT_EQ(p["label"], std::get<0>(want[i])) << i;
    EXPECT_EQ(p["side"], std::get<1>(want[i])) << i;
    EXPECT_EQ(p["panel"], std::get<2>(want[i])) << i;
    // Numbers count from one in reading order, so the page at index 0 is number 1.
    EXPECT_EQ(p["number"], i + 1);
    EXPECT_EQ(p["sheet"], 0);
  }
  EXPECT_EQ(pages[6]["rank"], 10000);

  // A second sheet's pages follow the first's, numbered on.
  start(e, "gatefold", true);
  json both = view(e, "pages");
  // Eight pages a sheet make sixteen: index 8 is the first page of sheet 1, and the last page is
  // number 16.
  ASSERT_EQ(both.size(), 2 * pages.size());
  EXPECT_EQ(both[pages.size()]["sheet"], 1);
  EXPECT_EQ(both.back()["number"], both.size());
}

// The settings' trim-box line speaks of the paper the test page is for.
TEST(OutputViews, TrimLineFollowsTheMarginSettings) {
  Engine e;
  // No zine is open yet, so this also shows that the line works from the settings alone.
  EXPECT_EQ(view(e, "trimLine"), "Off: pages print edge to edge; your printer will clip whatever it cannot reach.");
  e.dispatch(R"({"a":"settings.set","k":"mgOn","v":true})");
  e.dispatch(R"({"a":"settings.set","k":"mg","v":[5,5,5,5]})");
  const std::string paper = view(e, "testPage")["paper"].get<std::string>();
  // rfind with position 0 matches only at the start, so this checks the opening words and leaves
  // the measured sizes free.
  EXPECT_EQ(view(e, "trimLine").get<std::string>().rfind("On: the " + paper + " sheet prints at ", 0), 0u) << view(e, "trimLine");
  start(e, "mini8");
  EXPECT_EQ(view(e, "trimLine").get<std::string>().rfind("On: the A4 sheet prints at ", 0), 0u) << view(e, "trimLine");
}

TEST(OutputViews, ExportPlanAndTestPage) {
  Engine e;
  EXPECT_TRUE(view(e, "exportPlan", {{"destination", "save"}}).contains("error"));  // no zine open
  json test = view(e, "testPage");
  EXPECT_GT(test["w"].get<int>(), 0);
  EXPECT_EQ(test["plan"]["pages"].size(), 1u);
  EXPECT_EQ(test["plan"]["pages"][0]["pre"], 0);

  start(e, "mini8");
  start(e, "gatefold", true);
  json save = view(e, "exportPlan", {{"sheets", {0, 1}}, {"destination", "save"}, {"name", "a/b"}});
  ASSERT_FALSE(save.contains("error")) << save;
  EXPECT_EQ(save["pages"].size(), 3u);  // one side, then two
  // The slash in the name is replaced, so the file name cannot be read as a path.
  EXPECT_EQ(save["file"], "a_b.pdf");
  EXPECT_EQ(save["duplex"], true);
  // A two-sided print job keeps every sheet on fresh paper.
  EXPECT_EQ(view(e, "exportPlan", {{"sheets", {0, 1}}, {"destination", "print"}})["pages"].size(), 4u);
  // Without a list, the sheet being edited; at the settings' resolution.
  json one = view(e, "exportPlan", {{"destination", "save"}});
  ASSERT_EQ(one["pages"].size(), 2u);
  EXPECT_EQ(one["pages"][0]["w"], 1654);  // 210 mm at 200 dpi

  // In order: no destination, a sheet the zine does not have, text instead of a list, a fractional
  // sheet, and a destination that is not text.
  const json bad[] = {json::object(),
                      {{"destination", "save"}, {"sheets", {5}}},
                      {{"destination", "save"}, {"sheets", "0"}},
                      {{"destination", "save"}, {"sheets", {0.5}}},
                      {{"destination", 3}}};
  for (const json& args : bad) EXPECT_TRUE(view(e, "exportPlan", args).contains("error")) << args;
}

TEST(OutputViews, PdfFromJoinedPictures) {
  Engine e;
  // Two tiny stand-ins: the writer only looks at the JPEG start marker.
  const std::vector<std::uint8_t> jpegs = {0xFF, 0xD8, 0xFF, 0xD9, 0xFF, 0xD8, 0x00, 0xFF, 0xD9};
  // The n values are byte counts that cut the joined bytes in order: 4 and 5 use up all nine.
  json pages = {{"pages", {{{"w", 8}, {"h", 8}, {"pw", 595.276}, {"ph", 841.89}, {"n", 4}},
                           {{"w", 8}, {"h", 8}, {"pw", 841.89}, {"ph", 595.276}, {"n", 5}}}}};
  std::vector<std::uint8_t> out;
  // Success is answered with the JSON text "null", and the document itself arrives in out.
  ASSERT_EQ(e.pdf(pages.dump(), jpegs, out), "null");
  const std::string text(out.begin(), out.end());
  EXPECT_EQ(text.rfind("%PDF-1.4", 0), 0u);
  EXPECT_NE(text.find("/Count 2"), std::string::npos);

  // In the last case 2 + 7 does make nine, but the second cut then starts at FF D9, not at the
  // start marker FF D8.
  const std::string refusals[] = {
      "not json",
      R"({"pages":[{"w":8,"h":8,"pw":595,"ph":842,"n":3}]})",  // counts do not add up
      R"({"pages":[{"w":8,"h":8,"pw":595,"ph":842,"n":2},{"w":8,"h":8,"pw":595,"ph":842,"n":7}]})",  // no JPEG
  };
  for (const std::string& r : refusals) {
    json answer = json::parse(e.pdf(r, jpegs, out));
    EXPECT_TRUE(answer.contains("error")) << r;
    // out still holds the good PDF when the first refusal runs, so this shows that a failed call
    // empties it.
    EXPECT_TRUE(out.empty()) << r;
  }
}

}  // namespace
}  // namespace qf
