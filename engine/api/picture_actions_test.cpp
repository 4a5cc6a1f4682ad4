/*
 * Drives the engine through its JSON entry points, dispatch for actions and view for queries, to
 * pin down how photos enter a zine, how chosen files are sorted before intake, and what the texts,
 * pixel limit and conversion plans say. Each test builds its own Engine, so nothing passes from
 * one test to the next. Adding photos needs a zine opened by zine.start first. What was added is
 * then read back through the manifest view, not taken from the action's own answer alone.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/api/engine.h"

namespace qf {
namespace {

using nlohmann::json;

// The action is taken by value, so the fixed clock and random text can be written into it without
// touching the caller's object. Refusals come back as JSON with an "error" key, which is what the
// tests look for.
json act(Engine& e, json a) {
  a["now"] = 1700000000000;
  a["rnd"] = "k3j4h5g6f7d8s9a0q1w2e3r4";
  return json::parse(e.dispatch(a.dump()));
}

// No zine is named in the arguments, so this reads the bank of the current one.
json bank(Engine& e) { return json::parse(e.view("manifest", R"({"now":1700000000000})"))["bank"]; }

const json startMini = {{"a", "zine.start"}, {"fold", "mini8"}, {"vi", 0}, {"paper", "A4"}, {"o", "l"}, {"name", "Trip"}};

// The file time is fixed at 5000, so a photo with cd 0 must show a date that no other field could
// supply.
json record(const std::string& name, int size, int w, int h, double cd) {
  return {{"name", name}, {"type", "image/jpeg"}, {"size", size}, {"w", w}, {"h", h}, {"cd", cd}, {"ft", 5000},
          {"turl", "data:image/jpeg;base64,AAAA"}};
}

TEST(PictureActions, AddedPhotosAreInPicturesAndFoundAlreadyThere) {
  Engine e;
  act(e, startMini);
  json added = act(e, {{"a", "pictures.add"},
                       {"records", {record("b.jpg", 900, 3000, 2000, 1600000000000), record("a.jpg", 800, 40, 30, 0)}}});
  ASSERT_FALSE(added.contains("error")) << added.dump();
  ASSERT_EQ(added["ids"].size(), 2u);
  // One flag per record, in the order sent: true for the 3000 by 2000 photo, false for the 40 by
  // 30 one.
  EXPECT_EQ(added["previews"], json::array({true, false}));

  json b = bank(e);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0]["id"], added["ids"][0]);
  EXPECT_EQ(b[0]["name"], "b.jpg");
  EXPECT_EQ(b[0]["d"], 1600000000000.0);
  EXPECT_EQ(b[1]["d"], 5000.0);  // no camera date: the file's time
  EXPECT_EQ(b[0]["t"], "data:image/jpeg;base64,AAAA");

  // Same name and size is already there; another size is not.
  json files = {{{"name", "b.jpg"}, {"size", 900}}, {{"name", "b.jpg"}, {"size", 901}}, {{"name", "x10.png"}, {"size", 1}},
                {{"name", "x9.png"}, {"size", 1}}, {{"name", "scan.tif"}, {"size", 1}}};
  // Each inner pair starts with a string, so nlohmann reads this as an object from photo id to
  // size in bytes.
  json sizes = {{added["ids"][0].get<std::string>(), 900}, {added["ids"][1].get<std::string>(), 800}};
  json sorted = act(e, {{"a", "pictures.sort"}, {"files", files}, {"sizes", sizes}});
  ASSERT_FALSE(sorted.contains("error")) << sorted.dump();
  // The numbers are positions in `files`: file 0 matches b.jpg at 900 bytes, while file 1 has the
  // same name but 901 bytes.
  EXPECT_EQ(sorted["already"], json::array({0}));
  EXPECT_NE(sorted["alreadyMessage"], "");
  EXPECT_EQ(sorted["next"]["step"], "add");
  // Natural order for the pictures; the TIFF goes alone.
  json kinds = json::array(), order = json::array();
  // Each run carries one kind and its file positions; flattening them shows that no file is lost
  // between runs.
  for (const json& r : sorted["runs"]) {
    kinds.push_back(r["kind"]);
    for (const json& i : r["files"]) order.push_back(i);
  }
  // Five files were offered and one is already there, which leaves four.
  EXPECT_EQ(order.size(), 4u);
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "tiff"), kinds.end());
  json pics = sorted["pictures"];
  // Gives the place of a file position within `pictures`; one that is missing counts as past the
  // end. Plain text order would put x10 (file 2) before x9 (file 3), since '1' sorts before '9'.
  auto at = [&](int i) { return std::find(pics.begin(), pics.end(), i) - pics.begin(); };
  EXPECT_LT(at(3), at(2));  // x9 before x10
}

TEST(PictureActions, RefusedWithoutAZineOrWithBadRecords) {
  Engine e;
  EXPECT_TRUE(act(e, {{"a", "pictures.add"}, {"records", {record("a.jpg", 1, 10, 10, 0)}}}).contains("error"));
  act(e, startMini);
  // A negative size and a zero width, each wrong in one field only, so neither refusal can hide
  // behind the other.
  for (json bad : {record("a.jpg", -1, 10, 10, 0), record("a.jpg", 1, 0, 10, 0)}) {
    EXPECT_TRUE(act(e, {{"a", "pictures.add"}, {"records", {bad}}}).contains("error")) << bad.dump();
  }
  json wrongType = record("a.jpg", 1, 10, 10, 0);
  wrongType["type"] = "text/html";
  EXPECT_TRUE(act(e, {{"a", "pictures.add"}, {"records", {wrongType}}}).contains("error"));
  // The bank is still empty, so a refused record leaves nothing behind.
  EXPECT_TRUE(bank(e).empty());
}

// A long intake keeps filling the zine it began in while another tab is current.
TEST(PictureActions, PhotosGoToTheZineAddingBeganIn) {
  Engine e;
  act(e, startMini);
  json tabs = json::parse(e.view("tabs", "{}"));
  // The key names the zine for pictures.add, whereas the manifest view and zine.close below are
  // given its position, 0.
  std::string trip = tabs["zines"][0]["key"];
  json other = startMini;
  other["name"] = "Other";
  // Starting a second zine makes it the current one, so the add below must go by the key.
  act(e, other);
  json added = act(e, {{"a", "pictures.add"}, {"zine", trip}, {"records", {record("a.jpg", 1, 10, 10, 0)}}});
  ASSERT_FALSE(added.contains("error")) << added.dump();
  EXPECT_TRUE(bank(e).empty());  // the current zine, "Other"
  EXPECT_EQ(json::parse(e.view("manifest", R"({"now":0,"zine":0})"))["bank"].size(), 1u);
  act(e, {{"a", "zine.close"}, {"zine", 0}, {"confirmed", true}});
  // With its zine closed the key leads nowhere, and the add is refused although "Other" is still
  // open.
  EXPECT_TRUE(act(e, {{"a", "pictures.add"}, {"zine", trip}, {"records", {record("b.jpg", 1, 10, 10, 0)}}}).contains("error"));
}

TEST(PictureActions, TextsAreWorded) {
  Engine e;
  EXPECT_EQ(json::parse(e.view("pictures.text", R"({"unread":["a.jpg","broken"]})")), "Could not read a.jpg: broken");
  EXPECT_TRUE(json::parse(e.view("pictures.text", R"({"adding":[1,3]})")).is_string());
}

// The page refuses a picture over the limit before decoding it, as the command line does.
TEST(PictureActions, PixelLimitFollowsTheSetting) {
  Engine e;
  auto limit = [&](const char* args) { return json::parse(e.view("pictures.limit", args)); };
  // 20000 by 10000 is 200 megapixels, under the 250 in force before any setting is made; null
  // means no objection.
  EXPECT_TRUE(limit(R"({"w":20000,"h":10000})").is_null());
  // The escaped bytes are the UTF-8 form of the multiplication sign.
  EXPECT_EQ(limit(R"({"w":20000,"h":20000})"),
            "the picture is 20000 \xC3\x97 20000 pixels (400 megapixels), more than the 250 megapixels allowed");
  e.dispatch(R"({"a":"settings.set","k":"mpx","v":100})");
  // The size that passed above is now refused, so the limit is read from the settings at each
  // call.
  EXPECT_EQ(limit(R"({"w":20000,"h":10000})"),
            "the picture is 20000 \xC3\x97 10000 pixels (200 megapixels), more than the 100 megapixels allowed");
  // A negative width is a bad argument and gives an error object, not a refusal text.
  EXPECT_TRUE(json::parse(e.view("pictures.limit", R"({"w":-1,"h":5})")).contains("error"));
}

// Files holding several pictures: how many the page takes, under which names,
// and the question a long PDF asks first.
TEST(PictureActions, ConversionsArePlannedByTheEngine) {
  Engine e;
  auto plan = [&](const json& args) { return json::parse(e.view("pictures.convert", args.dump())); };
  json heif = plan({{"kind", "heif"}, {"file", "Beach.heic"}, {"found", 25}});
  // 25 pictures were found, but no more than 20 are taken from this file.
  EXPECT_EQ(heif["taken"], 20);
  EXPECT_EQ(heif["names"][0], "Beach 1.jpg");
  // A lone picture keeps the file's name without a number, and a TIFF becomes a PNG.
  EXPECT_EQ(plan({{"kind", "tiff"}, {"file", "Scan.tif"}, {"found", 1}})["names"], json({"Scan.png"}));
  json pdf = plan({{"kind", "pdf"}, {"file", "Long.pdf"}, {"found", 61}});
  // 61 pages are one over the 60 taken unasked, so the plan stops at 60 and carries a question;
  // useAll below takes all 61.
  EXPECT_EQ(pdf["taken"], 60);
  EXPECT_TRUE(pdf["question"].is_string());
  EXPECT_EQ(pdf["pageTexts"].size(), 60u);
  json all = plan({{"kind", "pdf"}, {"file", "Long.pdf"}, {"found", 61}, {"useAll", true}});
  EXPECT_EQ(all["taken"], 61);
  // Page names count from 1, so index 60 is p61.
  EXPECT_EQ(all["names"][60], "Long p61.jpg");
  EXPECT_FALSE(plan({{"kind", "pdf"}, {"file", "Two.pdf"}, {"found", 2}}).contains("question"));
  EXPECT_TRUE(plan({{"kind", "gif"}, {"file", "a.gif"}, {"found", 1}}).contains("error"));
  json raster = json::parse(e.view("pictures.pdfRaster", R"({"w":595.3,"h":841.9,"dpi":0})"));
  // A point is 1/72 inch: 841.9 / 72 × 201.6 = 2357.3, rounded to 2357.
  EXPECT_EQ(raster["h"], 2357);  // 841.9 pt at 201.6 dpi
}

}  // namespace
}  // namespace qf
