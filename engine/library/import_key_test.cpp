#include "engine/library/import_key.h"
#include "engine/library/import_question.h"

#include <gtest/gtest.h>

namespace qf::library {
namespace {

using nlohmann::json;

json manifest() {
  return json::parse(R"({"qz":3,"app":"Quirefold","name":"Trip","saved":1,"id":"zabc","sa":0,
    "docs":[{"name":"Trip","f":"mini","p":"A4","sides":[{"frames":[{"id":"i1","x":0.1}]}]}],
    "bank":[{"id":"i1","name":"a.jpg","type":"image/jpeg","o":6}],"th":"data:x","info":{"sheets":1}})");
}

TEST(ImportKey, Fingerprint) {
  EXPECT_EQ(importFingerprint("/home/a/Trip.zine", 1234, 1797249600000), "f:/home/a/Trip.zine|1234|1797249600000");
}

TEST(ImportKey, ContentsKey) {
  const std::string base = contentsKey(manifest());
  // The same zine as the store keeps it: other save time, file names
  // instead of object numbers, no pictures, runtime keys.
  json stored = manifest();
  stored["saved"] = 99;
  stored["bank"][0].erase("o");
  stored["bank"][0]["f"] = "i1.jpg";
  stored.erase("th");
  stored.erase("info");
  stored["source"] = "f:x|1|2";
  stored["docs"][0]["_view"] = 3;
  EXPECT_EQ(contentsKey(stored), base);

  const auto changed = [&](auto change) {
    json m = manifest();
    change(m);
    return contentsKey(m);
  };
  EXPECT_NE(changed([](json& m) { m["name"] = "Trip 2"; }), base);
  EXPECT_NE(changed([](json& m) { m["docs"][0]["sides"][0]["frames"][0]["x"] = 0.2; }), base);
  EXPECT_NE(changed([](json& m) { m["fx"] = {{"on", true}}; }), base);
  EXPECT_NE(changed([](json& m) { m["bank"].push_back({{"id", "i2"}}); }), base);
  EXPECT_EQ(contentsKey(json("not a zine")), "");
}

TEST(ImportKey, CandidatesInOrder) {
  const std::string fp = "f:/a.zine|1|2";
  std::vector<KeptZine> kept = {
      {"zid0", "", false},    // the file's id, stored
      {"zother", "", true},
      {"zfp1", fp, false},    // the same file, stored
      {"zid0", fp, true},     // open, and both its source and id match: once, by fingerprint
      {"zfp2", fp, true},
      {"", fp, true},         // never saved: not a candidate
  };
  std::vector<ImportCandidate> c = importCandidates(fp, "zid0", kept);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].zid, "zid0");
  EXPECT_TRUE(c[0].open && c[0].byFingerprint);
  EXPECT_EQ(c[1].zid, "zfp2");
  EXPECT_EQ(c[2].zid, "zfp1");
  EXPECT_FALSE(c[2].open);
  // A file without a zine id matches by fingerprint only.
  EXPECT_EQ(importCandidates("f:/b.zine|1|2", "", {{"zx", "", false}}).size(), 0u);
  std::vector<ImportCandidate> byId = importCandidates("f:/b.zine|1|2", "zx", {{"zx", "", false}});
  ASSERT_EQ(byId.size(), 1u);
  EXPECT_FALSE(byId[0].byFingerprint);
}

TEST(ImportKey, SameZineQuestion) {
  SameZineQuestion q = sameZineQuestion("Trip", 1797249600000, std::nullopt, 60);
  EXPECT_EQ(q.title, "“Trip” in your library is the same as this file");
  EXPECT_EQ(q.message, "The file was changed on 14 Dec 2026, 13:00, the zine in Quirefold on ?.");
  EXPECT_EQ(q.open, "Open “Trip”");
}

}  // namespace
}  // namespace qf::library
