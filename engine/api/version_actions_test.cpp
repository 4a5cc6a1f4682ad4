/*
 * Drives the engine's version calls through JSON with a fixed clock and checks the answers. The
 * first test covers when a capture is granted and which photo files it wants written; the second
 * follows one version through a photo's removal, a tidy of the files and a restore; the third asks
 * for write and prune decisions on hand-made times. A zine has to be opened and then given its
 * lasting id by store.capture before versions.capture answers with a version.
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

// Passed in as the time, in milliseconds, so no result hangs on the real clock.
constexpr long long kNow = 1790000000000;

// Both bank photos are used, in the first two of the eight frames; the other six frames hold id 0.
const json trip = json::parse(R"({
 "qz":3,"name":"Trip","sa":0,
 "bank":[{"id":"isun","name":"sun.jpg","type":"image/jpeg"},{"id":"itree","name":"tree.png","type":"image/png"}],
 "docs":[{"f":"mini8","vi":0,"name":"One","o":"l","p":"A4","pw":297,"ph":210,"pad":3,"rc":2,
          "sides":[{"frames":[{"id":"isun"},{"id":"itree"},{"id":0},{"id":0},{"id":0},{"id":0},{"id":0},{"id":0}],
                    "texts":[]}]}]})");

// Claims that isun.jpg is already on disk, so only itree is left to be written with the version.
json capture(Engine& e, const char* why, long long now, json lastFx = nullptr) {
  return view(e, "versions.capture", {{"zine", 0}, {"why", why}, {"now", now}, {"lastFx", lastFx}, {"onDisk", {"isun.jpg"}}});
}

TEST(VersionActions, WhatIsTakenAndWhatIsNot) {
  Engine e;
  act(e, {{"a", "zine.open"}, {"manifest", trip}});
  // No lasting id yet: the zine has never been saved.
  EXPECT_TRUE(capture(e, "open", kNow).is_null());
  act(e, {{"a", "store.capture"}, {"zine", 0}, {"onDisk", json::array()}});
  json taken = capture(e, "auto", kNow);
  ASSERT_TRUE(taken.is_object()) << taken.dump();
  EXPECT_EQ(taken["version"]["why"], "auto");
  EXPECT_EQ(taken["version"]["n"], "Trip");
  EXPECT_EQ(taken["version"]["ns"], 1);
  EXPECT_EQ(taken["version"]["np"], 2);
  EXPECT_EQ(taken["version"]["man"]["id"], taken["zid"]);
  // The outer braces make a list of one object, and the parentheses keep its commas from splitting
  // the macro's arguments.
  EXPECT_EQ(taken["write"], (json{{{"id", "itree"}, {"f", "itree.png"}, {"type", "image/png"}}}));
  // Filters opened again within five minutes make no second version.
  EXPECT_TRUE(capture(e, "fx", kNow + 299999, kNow).is_null());
  // 299999 ms after the last one is refused and 300000 is granted, so the limit itself counts as
  // past.
  EXPECT_TRUE(capture(e, "fx", kNow + 300000, kNow).is_object());
  EXPECT_TRUE(capture(e, "sideways", kNow).contains("error"));

  // Without photos only a restore's own version is taken.
  act(e, {{"a", "pictures.remove"}, {"ids", {"isun", "itree"}}, {"confirmed", true}});
  EXPECT_TRUE(capture(e, "auto", kNow).is_null());
  EXPECT_TRUE(capture(e, "restore", kNow).is_object());
}

TEST(VersionActions, AVersionKeepsRemovedPhotosThroughTheTidyAndRestoresThem) {
  Engine e;
  act(e, {{"a", "zine.open"}, {"manifest", trip}});
  std::string zid = act(e, {{"a", "store.capture"}, {"zine", 0}, {"onDisk", json::array()}})["zid"];
  json before = capture(e, "auto", kNow)["version"];
  act(e, {{"a", "pictures.remove"}, {"ids", {"itree"}}, {"confirmed", true}});
  json now = act(e, {{"a", "store.capture"}, {"zine", 0}, {"onDisk", json::array()}})["manifest"];
  ASSERT_EQ(now["bank"].size(), 1u);

  // The tidy of the next opening leaves the file that only the version names.
  auto file = [](const char* name) { return json{{"name", name}, {"mtime", 10}}; };
  // All three files have mtime 10, so the manifests alone tell them apart: isun is named by both,
  // itree only by the older one, stray.gif by neither.
  json tidy = view(e, "store.tidy", {{"files", {file("isun.jpg"), file("itree.png"), file("stray.gif")}},
                                     {"manifests", {now, before["man"]}},
                                     {"saved", 100}});
  EXPECT_EQ(tidy, (json{"stray.gif"}));

  json restored = act(e, {{"a", "zine.restore"},
                          {"zine", 0},
                          {"manifest", before["man"]},
                          {"photos", {{"isun", {{"type", "image/jpeg"}, {"size", 10}}},
                                      {"itree", {{"type", "image/png"}, {"size", 10}}}}}});
  ASSERT_FALSE(restored.contains("error")) << restored.dump();
  json zines = view(e, "store.zines");
  ASSERT_EQ(zines.size(), 1u);
  EXPECT_EQ(zines[0]["zid"], zid);  // the same zine in the store
  EXPECT_EQ(zines[0]["needs"], true);  // and not saved yet
  json after = act(e, {{"a", "store.capture"}, {"zine", 0}, {"onDisk", json::array()}})["manifest"];
  EXPECT_EQ(after["bank"].size(), 2u);
  // The restore is the start of a fresh history: nothing to undo into the removal.
  EXPECT_EQ(view(e, "undo")["undo"], 0);
}

TEST(VersionActions, PlanSkipsARepeatAndPrunes) {
  Engine e;
  const json man = {{"name", "Trip"}, {"docs", json::array()}, {"bank", json::array()}};
  json same = view(e, "versions.plan", {{"times", {kNow - 1000}}, {"newest", man}, {"man", man}, {"now", kNow}});
  EXPECT_EQ(same["write"], false);
  json changed = man;
  changed["name"] = "Road trip";
  // 31 days is 2678400000 ms, more than a 32-bit int holds, hence the LL.
  const long long old = kNow - 31LL * 86400000;
  json plan = view(e, "versions.plan", {{"times", {kNow - 1000, old}}, {"newest", man}, {"man", changed}, {"now", kNow}});
  EXPECT_EQ(plan["write"], true);
  EXPECT_EQ(plan["prune"], (json{old}));
  // notes.txt and 2x.json have no plain number before .json and drop out; the rest come newest
  // first.
  json files = view(e, "versions.files", {{"names", {"100.json", "notes.txt", "300.json", "2x.json"}}});
  EXPECT_EQ(files, (json{{{"t", 300}, {"name", "300.json"}}, {{"t", 100}, {"name", "100.json"}}}));
}

}  // namespace
}  // namespace qf
