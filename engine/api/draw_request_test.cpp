/*
 * Sends drawing requests to an engine holding a one-sheet mini zine and inspects the recorded
 * operations. A helper opens the manifest, and another reduces a drawing to its image operations,
 * where "p" stands for the preview and "f" for the full-size photo. The tests compare these across
 * screen, page and export requests, and check that refused requests draw nothing and that texts go
 * through the caller's measurer.
 */
#include "engine/api/engine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/draw/draw_list.h"

namespace qf {
namespace {

using nlohmann::json;

// One landscape mini zine: a photo in the first panel, a missing one in the
// second, and a text.
const char* kManifest = R"({"app":"Quirefold","qz":3,"name":"Drawn","sa":0,
 "bank":[{"id":"isun","name":"sun.jpg","type":"image/jpeg","f":"sun.jpg"},
         {"id":"itree","name":"tree.jpg","type":"image/jpeg","f":"tree.jpg"}],
 "docs":[{"f":"mini8","vi":0,"name":"Drawn","o":"l","p":"A4","pw":297,"ph":210,"pad":3,"rc":2,
   "sides":[{"frames":[{"id":"isun","z":1.2},{"id":"itree"},{"id":0},{"id":0},{"id":0},{"id":0},{"id":0},{"id":0}],
    "texts":[{"t":"Hello","x":0.875,"y":0.75,"rot":0,"font":"Fraunces","w":600,"fs":9,"ls":12,"col":"#1E1A16"}]}]}]})";

// Opens the manifest in the caller's engine, which must succeed before any drawing is asked for. A
// refusal is reported with the whole answer.
Engine& opened(Engine& e) {
  json r = json::parse(e.dispatch(
      json{{"a", "zine.open"}, {"manifest", kManifest}, {"now", 1700000000000}, {"rnd", "k3j4h5g6f7d8s9a0q1w2e3r4"}}
          .dump()));
  EXPECT_EQ(r["ok"], true) << r;
  return e;
}

// The two photos differ on purpose: the sun has a preview ready, while the tree's is pending with
// nothing to stand in for it.
const json kImages = {{"isun", {{"full", {{"w", 4000}, {"h", 3000}}}, {"preview", {{"w", 1600}, {"h", 1200}}}}},
                      {"itree", {{"full", {{"w", 3000}, {"h", 4000}}}, {"previewPending", true}}}};

// The image operations of a list, as [id, source].
std::vector<json> images(const json& ops) {
  // Drawing order is kept, so comparing with a list also checks which photo is drawn first.
  std::vector<json> out;
  for (const json& op : ops)
    if (op[0] == "image") out.push_back({op[1], op[2]});
  return out;
}

TEST(DrawRequest, RefusesWhatItCannotDraw) {
  Engine empty;
  // Without an open zine even a well-formed sheet request is refused.
  EXPECT_TRUE(json::parse(empty.drawList(R"({"what":"sheet","sheet":0,"width":400})")).contains("error"));
  Engine e;
  opened(e);
  // Each request breaks one rule. Width 1e7 passes the 100000 side limit, panel 8 is one past the
  // last of 0 to 7, dpi 5 is under 10, and an image with only a preview lacks its required full
  // size.
  const std::vector<json> bad = {
      json::object(),
      {{"what", "nope"}},
      {{"what", "sheet"}, {"sheet", 1}, {"width", 400}},
      {{"what", "sheet"}, {"sheet", 0}, {"side", 1}, {"width", 400}},
      {{"what", "sheet"}, {"sheet", 0}, {"width", -4}},
      {{"what", "sheet"}, {"sheet", 0}, {"width", 1e7}},
      {{"what", "sheet"}, {"sheet", 0}, {"width", "400"}},
      {{"what", "sheet"}, {"sheet", 0}, {"width", 400}, {"images", {{"isun", 3}}}},
      {{"what", "sheet"}, {"sheet", 0}, {"width", 400}, {"images", {{"isun", {{"full", {{"w", 0}, {"h", 1}}}}}}}},
      {{"what", "sheet"}, {"sheet", 0}, {"width", 400}, {"images", {{"isun", {{"preview", {{"w", 1}, {"h", 1}}}}}}}},
      {{"what", "page"}, {"sheet", 0}, {"panel", 8}, {"px", 300}},
      {{"what", "page"}, {"sheet", 0}, {"panel", 0}, {"px", 0}},
      {{"what", "exportSide"}, {"sheet", 0}, {"dpi", 5}},
      {{"what", "exportSide"}, {"sheet", 0}, {"previews", 3}},
      {{"what", "diagram"}, {"fold", "mini8"}, {"ratio", 0}, {"width", 100}},
  };
  for (const json& req : bad) {
    json r = json::parse(e.drawList(req.dump()));
    // A drawing answers an array of operations, and a refusal an object with the error.
    EXPECT_TRUE(r.is_object() && r.contains("error")) << req << " -> " << r.dump().substr(0, 200);
    draw::DrawList list;
    EXPECT_NE(e.draw(list, req.dump()), "null") << req;
    // The painter must still be empty, which holds only while every check runs before the first
    // drawing call.
    EXPECT_TRUE(list.ops().empty()) << req;
  }
}

TEST(DrawRequest, SheetDrawsThePicturesTheCallerHolds) {
  Engine e;
  opened(e);
  json req = {{"what", "sheet"}, {"sheet", 0}, {"side", 0}, {"width", 600}, {"editing", true}, {"images", kImages}};
  // The sun's preview is big enough at this width; the tree's preview is
  // still being made and it has no thumbnail, so it draws full size.
  EXPECT_EQ(images(json::parse(e.drawList(req.dump()))), (std::vector<json>{{"isun", "p"}, {"itree", "f"}}));
  // Turning previews off moves the sun from "p" to "f"; the tree was full size already.
  req["previews"] = false;
  EXPECT_EQ(images(json::parse(e.drawList(req.dump()))), (std::vector<json>{{"isun", "f"}, {"itree", "f"}}));
  // A photo the caller does not hold draws as a missing one.
  req.erase("images");
  EXPECT_TRUE(images(json::parse(e.drawList(req.dump()))).empty());
}

TEST(DrawRequest, TextsAreMeasuredByTheGivenMeasurer) {
  Engine e;
  opened(e);
  std::vector<std::string> measured;
  // Returns the same width for every text and notes what it was asked, so the test depends on no
  // real font.
  auto measure = [&](std::string_view t, const draw::TextStyle& s) {
    measured.push_back(std::string(t) + "/" + s.font.family + "/" + std::to_string(s.font.weight));
    return 123.0;
  };
  const std::string req = json{{"what", "sheet"}, {"sheet", 0}, {"width", 600}, {"editing", true}}.dump();
  json ops = json::parse(e.drawList(req, measure));
  ASSERT_TRUE(ops.is_array());
  ASSERT_FALSE(measured.empty());
  EXPECT_EQ(measured[0], "Hello/Fraunces/600");

  // The same drawing through a painter of the caller's.
  draw::DrawList list(measure);
  // Even a drawing for editing answers null here: what it learnt is not handed to the caller.
  EXPECT_EQ(e.draw(list, req), "null");
  // Both ways of drawing must agree exactly, so the second list uses the same measurer; another
  // one could change the text operations.
  EXPECT_EQ(list.json(), ops.dump());
}

TEST(DrawRequest, PageExportSideAndTestPage) {
  Engine e;
  opened(e);
  json page = json::parse(e.drawList(
      json{{"what", "page"}, {"sheet", 0}, {"panel", 0}, {"px", 300}, {"images", kImages}}.dump()));
  EXPECT_EQ(images(page), (std::vector<json>{{"isun", "p"}}));  // only its own panel
  // The request names no "previews", which counts as 0 for an export, so the sun's ready preview
  // is passed over.
  json side = json::parse(e.drawList(
      json{{"what", "exportSide"}, {"sheet", 0}, {"dpi", 100}, {"images", kImages}}.dump()));
  EXPECT_EQ(images(side), (std::vector<json>{{"isun", "f"}, {"itree", "f"}}));  // full size for the PDF
  // A fresh engine with no zine is enough, since the test page can be made without a sheet.
  json test = json::parse(Engine().drawList(R"({"what":"testPage"})"));
  ASSERT_TRUE(test.is_array()) << test;
  EXPECT_FALSE(test.empty());
}

}  // namespace
}  // namespace qf
