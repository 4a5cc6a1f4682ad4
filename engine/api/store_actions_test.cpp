/*
 * Exercises the store's action and views through the engine, with JSON in and out. The tests open
 * a two-sheet zine or start a blank one, then compare captures, signatures and listings with exact
 * values. The clock and the random input are fixed, so ids and times can be written out literally.
 * A save takes two calls here: store.capture hands out the signature, and zine.saved gives it back
 * once the page has written its files.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/api/engine.h"
#include "engine/api/test_calls.h"

namespace qf {
namespace {

using nlohmann::json;
using testing::act;
using testing::view;

// The zine has no id, so the first capture must make one. The slash in "i/tree" can't stay in a
// file name, and the stored count of 9 sheets disagrees with the two in `docs`, which shows
// whether the card counts for itself.
const json twoSheets = json::parse(R"({
 "qz":3,"name":"Trip","sa":0,
 "bank":[{"id":"isun","name":"sun.jpg","type":"image/jpeg","o":7,"t":"data:image/jpeg;base64,AA"},
         {"id":"i/tree","name":"tree.png","type":"image/png"}],
 "th":"data:old","info":{"sheets":9},
 "docs":[{"f":"mini8","vi":0,"name":"One","o":"l","p":"A4","pw":297,"ph":210,"pad":3,"rc":2,
          "sides":[{"frames":[{"id":"isun"},{"id":0},{"id":0},{"id":0},{"id":0},{"id":0},{"id":0},{"id":0}],"texts":[]}]},
         {"f":"mini8","vi":0,"name":"Two","o":"l","p":"A5","pw":210,"ph":148,"pad":3,"rc":2,
          "sides":[{"frames":[{"id":0},{"id":0},{"id":0},{"id":0},{"id":0},{"id":0},{"id":0},{"id":0}],"texts":[]}]}]})");

// The fixed time can be replaced to play a later save; `onDisk` names the photo files that the
// store already has.
json capture(Engine& e, json onDisk = json::array(), long long now = 1700000000000) {
  return act(e, {{"a", "store.capture"}, {"zine", 0}, {"onDisk", onDisk}, {"now", now}});
}

TEST(StoreActions, CaptureGivesALastingIdOnceAndWritesOnlyNewPhotos) {
  Engine e;
  act(e, {{"a", "zine.open"}, {"manifest", twoSheets}});
  json first = capture(e);
  ASSERT_FALSE(first.contains("error")) << first.dump();
  std::string zid = first["zid"];
  EXPECT_EQ(zid.substr(0, 9), "zloyw3v28");  // "z", the time in base 36, then six random characters
  EXPECT_EQ(zid.size(), 15u);
  const json& m = first["manifest"];
  EXPECT_EQ(m["id"], zid);
  EXPECT_EQ(m["saved"], 1700000000000);
  // Old pictures and counts stay out of the manifest; the card carries its own.
  EXPECT_FALSE(m.contains("th") || m.contains("info") || m.contains("tc"));
  // The entry gains a file name made from the id and the type, and loses its "o".
  EXPECT_EQ(m["bank"][0], (json{{"id", "isun"}, {"name", "sun.jpg"}, {"type", "image/jpeg"}, {"f", "isun.jpg"},
                                {"t", "data:image/jpeg;base64,AA"}}));
  EXPECT_EQ(m["bank"][1]["f"], "i_tree.png");
  EXPECT_EQ(first["write"], (json{{{"id", "isun"}, {"f", "isun.jpg"}, {"type", "image/jpeg"}},
                                  {{"id", "i/tree"}, {"f", "i_tree.png"}, {"type", "image/png"}}}));
  // Everything is counted from the zine: two sheets of eight panels make 16 pages, the fold they
  // share is named once, and `pics` is 2 though only one photo sits in a frame.
  EXPECT_EQ(first["card"], (json{{"n", "Trip"},
                                 {"m", 1700000000000},
                                 {"th", ""},
                                 {"tc", ""},
                                 {"inf", {{"sheets", 2}, {"pages", 16}, {"folds", {"Eight-page mini"}}, {"paper", "A4, A5"}, {"pics", 2}}}}));
  EXPECT_EQ(first["sig"], view(e, "sig")["sig"]);

  // A second save five seconds later, with one photo already on disk: only the other is still to
  // be written.
  json again = capture(e, {"isun.jpg"}, 1700000005000);
  EXPECT_EQ(again["zid"], zid);  // the id never changes
  EXPECT_EQ(again["write"], (json{{{"id", "i/tree"}, {"f", "i_tree.png"}, {"type", "image/png"}}}));
  EXPECT_EQ(capture(e, {"isun.jpg", "i_tree.png"})["write"], json::array());
}

TEST(StoreActions, NeedsSavingFollowsTheSavedSignature) {
  Engine e;
  act(e, {{"a", "zine.open"}, {"manifest", twoSheets}});
  // Opened from a manifest without an id: saved by the clock at once.
  EXPECT_EQ(view(e, "store.zines")[0]["needs"], true);
  // The signature is kept from the capture and handed to zine.saved, just as the page does after
  // its files are written.
  json c = capture(e);
  act(e, {{"a", "zine.saved"}, {"zine", 0}, {"sig", c["sig"]}});
  json z = view(e, "store.zines")[0];
  EXPECT_EQ(z["needs"], false);
  EXPECT_EQ(z["zid"], c["zid"]);
  EXPECT_EQ(z["sig"], c["sig"]);
  // A new name changes the signature, so it no longer matches the saved one.
  act(e, {{"a", "zine.rename"}, {"name", "Trip 2"}});
  EXPECT_EQ(view(e, "store.zines")[0]["needs"], true);
}

// The key tells whether the card's pictures must be drawn again: renaming sheet 1 leaves it alone,
// renaming sheet 0 changes it.
TEST(StoreActions, CardPicturesKeyFollowsTheFirstSheetOnly) {
  Engine e;
  act(e, {{"a", "zine.open"}, {"manifest", twoSheets}});
  std::string key = capture(e)["cardKey"];
  act(e, {{"a", "sheet.rename"}, {"sheet", 1}, {"name", "Second"}});
  EXPECT_EQ(capture(e)["cardKey"], key);
  act(e, {{"a", "sheet.rename"}, {"sheet", 0}, {"name", "First"}});
  EXPECT_NE(capture(e)["cardKey"], key);
}

TEST(StoreActions, EmptyZinesAreNewUnnamedAndUntouched) {
  Engine e;
  act(e, {{"a", "zine.start"}, {"fold", "mini8"}, {"vi", 0}, {"paper", "A4"}, {"o", "l"}, {"name", ""}});
  EXPECT_EQ(view(e, "store.zines")[0]["empty"], true);
  act(e, {{"a", "frame.select"}, {"panel", 0}});
  ASSERT_TRUE(act(e, {{"a", "text.new"}}).contains("text"));
  EXPECT_EQ(view(e, "store.zines")[0]["empty"], false);
  // Once the text is undone the zine counts as empty again, so emptiness is judged by what the
  // zine holds now and not by whether it was ever edited.
  act(e, {{"a", "checkpoint"}});
  act(e, {{"a", "undo"}});
  EXPECT_EQ(view(e, "store.zines")[0]["empty"], true);
  // A name alone is enough to make a zine worth keeping, even with blank pages.
  act(e, {{"a", "zine.rename"}, {"name", "Mine"}});
  EXPECT_EQ(view(e, "store.zines")[0]["empty"], false);
  act(e, {{"a", "zine.open"}, {"manifest", twoSheets}});
  EXPECT_EQ(view(e, "store.zines")[1]["empty"], false);
}

TEST(StoreActions, ListTidyAndFreeNameViews) {
  Engine e;
  // Both "Old" folders were deleted at time 1, long before `now`. The one that is open is left out
  // of every list, the other is to be purged, and the folder with a null card appears nowhere.
  json list = view(e, "store.list",
                   {{"now", 1800000000000},
                    {"open", {"zold"}},
                    {"folders", {{{"name", "za"}, {"card", {{"n", "A"}}}},
                                 {{"name", "zold"}, {"card", {{"n", "Old"}, {"deleted", 1}}}},
                                 {{"name", "zold2"}, {"card", {{"n", "Old"}, {"deleted", 1}}}},
                                 {{"name", "zb"}, {"card", nullptr}}}}});
  EXPECT_EQ(list["live"].size(), 1u);
  EXPECT_EQ(list["deleted"], json::array());
  EXPECT_EQ(list["purge"], (json{"zold2"}));

  auto file = [](const char* name, long long mtime) { return json{{"name", name}, {"mtime", mtime}}; };
  // The manifests use a.jpg and c.png, and the broken manifest is passed over. Of the rest, b.jpg
  // at 10 and d.gif at 99 are older than 100 and go, while e.gif at exactly 100 stays.
  json tidy = view(e, "store.tidy",
                   {{"files", {file("a.jpg", 10), file("b.jpg", 10), file("c.png", 10), file("d.gif", 99),
                               file("e.gif", 100), file("f.gif", 500)}},
                    {"manifests", {{{"bank", {{{"f", "a.jpg"}}}}}, {{"bank", {{{"f", "c.png"}}}}}, "broken"}},
                    {"saved", 100}});
  // Files newer than the opened manifest may be another window's save under way.
  EXPECT_EQ(tidy, (json{"b.jpg", "d.gif"}));

  // "trip" blocks "Trip", so names are compared without regard to case.
  EXPECT_EQ(view(e, "store.freeName", {{"name", "Trip"}, {"taken", {"trip"}}}), "Trip copy");
  // A missing folder list comes back as an error in the answer, not as an exception.
  EXPECT_TRUE(view(e, "store.list", {{"now", 1}})["error"].is_string());
}

}  // namespace
}  // namespace qf
