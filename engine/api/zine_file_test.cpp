/*
 * Plays the caller's side of writing and reading a zine file against a real engine. The write
 * helper asks for the plan, answers the sides it names with one fixture JPEG and sends everything
 * in one buffer. The tests check a round trip whose second write needs no drawing, a plan gone
 * stale because a sheet was added before the drawings arrived, and the errors for four bad
 * requests and for bytes that are no zine file.
 */
#include "engine/api/zine_file.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/api/engine.h"
#include "engine/api/test_calls.h"

namespace qf {
namespace {

using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;
using testing::act;
using testing::view;

// Finds the fixture by cutting this source's compile-time path at the last /engine/api/, so the
// path given to the compiler must contain that part.
Bytes fixtureJpeg() {
  const std::string here = __FILE__;
  std::ifstream in(here.substr(0, here.rfind("/engine/api/")) + "/tests/fixtures/pdf/quadrants.jpg", std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Nine bytes, matching the size given in the picture's record; the zero inside would show up any
// handling as a C string.
const Bytes photo = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 0, 255};

// What a caller does: ask for the plan, "draw" the sides it names (the test
// JPEG stands in for each drawing), and write.
json write(Engine& e, Bytes& out, const std::string& photoId) {
  const json plan = view(e, "zinePlan");
  json request = {{"now", 1797240600000}, {"sides", json::array()}, {"photos", json::array()}};
  Bytes joined;
  const Bytes jpeg = fixtureJpeg();
  for (const json& s : plan["sides"]) {
    // Sides whose drawing the engine still keeps are not sent, so a second write of an unchanged
    // zine joins only the photo.
    if (!s["draw"]) continue;
    request["sides"].push_back({{"key", s["key"]}, {"sig", s["sig"]}, {"w", s["w"]}, {"h", s["h"]}, {"n", jpeg.size()}});
    joined.insert(joined.end(), jpeg.begin(), jpeg.end());
  }
  // The two urls differ, so a mix-up of thumbnail and cover would show in the answer.
  if (!plan["thumbnail"].is_null()) request["th"] = {{"sig", plan["thumbnail"]["sig"]}, {"url", "data:image/jpeg;base64,AA=="}};
  if (!plan["cover"].is_null()) request["tc"] = {{"sig", plan["cover"]["sig"]}, {"url", "data:image/jpeg;base64,AQ=="}};
  // Photos go after the drawings because zineBlobCall cuts the buffer in that order.
  if (!photoId.empty()) {
    request["photos"].push_back({{"id", photoId}, {"n", photo.size()}});
    joined.insert(joined.end(), photo.begin(), photo.end());
  }
  return json::parse(e.zineBlob(request.dump(), joined, out));
}

TEST(ZineFile, WritesReusesAndReadsBack) {
  Engine e;
  act(e, {{"a", "zine.start"}, {"fold", "gatefold"}, {"vi", 0}, {"paper", "A4"}, {"o", "l"}, {"name", "Trip"}});
  json added = act(e, {{"a", "pictures.add"}, {"records", {{{"name", "a.jpg"}, {"type", "image/jpeg"}, {"size", 9}, {"w", 4}, {"h", 3}}}}});
  ASSERT_TRUE(added["ids"].is_array()) << added;
  const std::string id = added["ids"][0];

  const json plan = view(e, "zinePlan");
  EXPECT_EQ(plan["toDraw"], 2);
  EXPECT_EQ(plan["dpi"], 144);
  // The cover is the first page in reading order: Cover L, on the back.
  EXPECT_EQ(plan["cover"]["request"], json({{"what", "page"}, {"sheet", 0}, {"side", 1}, {"panel", 3}, {"px", 720}}));
  EXPECT_EQ(plan["sides"][1]["request"],
            json({{"what", "exportSide"}, {"sheet", 0}, {"side", 1}, {"dpi", 144}, {"previews", 2}, {"fit", false}}));

  Bytes first, second;
  const json answer = write(e, first, id);
  ASSERT_EQ(answer["type"], "application/x-quirefold") << answer;
  EXPECT_EQ(answer["th"], "data:image/jpeg;base64,AA==");
  EXPECT_EQ(answer["info"]["pics"], 1);

  // Nothing changed: nothing to draw, the same file.
  EXPECT_EQ(view(e, "zinePlan")["toDraw"], 0);
  // The time is handed to the manifest and the document, so the byte-for-byte match below counts
  // on the helper sending the same now twice.
  ASSERT_EQ(write(e, second, id)["type"], "application/x-quirefold");
  EXPECT_EQ(first, second);

  Bytes photos;
  const json read = json::parse(e.zineRead(first, true, photos));
  ASSERT_TRUE(read.contains("manifest")) << read;
  EXPECT_EQ(read["manifest"]["name"], "Trip");
  EXPECT_EQ(read["manifest"]["bank"][0]["o"], 6);
  // With a single photo the joined buffer is that photo alone, which the next check relies on.
  EXPECT_EQ(read["photos"], json::array({{{"n", photo.size()}}}));
  EXPECT_EQ(photos, photo);
  // And it opens as a zine again.
  json opened = act(e, {{"a", "zine.open"}, {"manifest", read["manifest"]}});
  EXPECT_EQ(opened["ok"], true) << opened;
}

TEST(ZineFile, AsksAgainWhenTheZineChangedWhileDrawing) {
  Engine e;
  act(e, {{"a", "zine.start"}, {"fold", "gatefold"}, {"vi", 0}, {"paper", "A4"}, {"o", "l"}, {"name", "Trip"}});
  const json plan = view(e, "zinePlan");
  // Adds a sheet after the plan was taken, so the request built below answers only two of the four
  // sides now wanted.
  act(e, {{"a", "zine.start"}, {"fold", "gatefold"}, {"vi", 0}, {"paper", "A4"}, {"o", "l"}, {"add", true}});
  Bytes out;
  const Bytes jpeg = fixtureJpeg();
  json request = {{"now", 1}, {"photos", json::array()}, {"sides", json::array()}};
  Bytes joined;
  for (const json& s : plan["sides"]) {
    request["sides"].push_back({{"key", s["key"]}, {"sig", s["sig"]}, {"w", s["w"]}, {"h", s["h"]}, {"n", jpeg.size()}});
    joined.insert(joined.end(), jpeg.begin(), jpeg.end());
  }
  request["th"] = {{"sig", plan["thumbnail"]["sig"]}, {"url", ""}};
  request["tc"] = {{"sig", plan["cover"]["sig"]}, {"url", ""}};
  EXPECT_EQ(json::parse(e.zineBlob(request.dump(), joined, out)), json({{"redraw", true}}));
  EXPECT_TRUE(out.empty());
  // The new sheet's sides only: the pages drawn for the first sheet were kept.
  EXPECT_EQ(view(e, "zinePlan")["toDraw"], 2);
}

TEST(ZineFile, RefusesBadInputWithAReason) {
  Engine e;
  act(e, {{"a", "zine.start"}, {"fold", "gatefold"}, {"vi", 0}, {"paper", "A4"}, {"o", "l"}, {"name", "Trip"}});
  act(e, {{"a", "pictures.add"}, {"records", {{{"name", "a.jpg"}, {"type", "image/jpeg"}, {"size", 9}, {"w", 4}, {"h", 3}}}}});
  Bytes out;
  const Bytes few = {1, 2, 3};
  // The cases rest on the order of the checks: now is read first, then the lengths, then missing
  // photos. The last case lacks a.jpg as well, yet its three surplus bytes are what gets reported.
  const struct {
    json request;
    Bytes bytes;
    std::string error;
  } cases[] = {
      {{{"photos", json::array()}}, {}, "now"},
      {{{"now", 1}, {"photos", json::array()}}, {}, "The photo a.jpg is not loaded yet."},
      {{{"now", 1}, {"photos", {{{"id", "x"}, {"n", 10}}}}}, few, "The bytes are shorter than the list says."},
      {{{"now", 1}, {"photos", json::array()}}, few, "The bytes are longer than the list says."},
  };
  for (const auto& c : cases) {
    const json answer = json::parse(e.zineBlob(c.request.dump(), c.bytes, out));
    ASSERT_TRUE(answer.contains("error")) << answer;
    // Searched as a substring, since the first case gives only the argument's name.
    EXPECT_NE(answer["error"].get<std::string>().find(c.error), std::string::npos) << answer;
    EXPECT_TRUE(out.empty());
  }
  const Bytes notPdf = {'h', 'e', 'l', 'l', 'o'};
  // The part up to the colon is added by zineReadCall; the rest is the reader's own reason.
  EXPECT_EQ(json::parse(e.zineRead(notPdf, false, out)),
            json({{"error", "Could not open project: this is not a Quirefold file"}}));
}

}  // namespace
}  // namespace qf
