/*
 * Tests the change signature from both sides: edits to the document must alter it, while view
 * state, storage details and differences in how the JSON is written must not. The edits run on
 * copies of one sample zine and are compared with its signature. The dirty flag and the canonical
 * form are then checked on their own.
 */
#include "engine/model/sig.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/model/manifest.h"

namespace qf::model {
namespace {

using nlohmann::json;

// The first sheet has a spine, a placed photo and a text, because several edits below change these
// in place and need them to exist.
Zine sample() {
  Zine z;
  z.name = "Sig";
  z.bank.push_back(Photo{"i1", "a.jpg", "image/jpeg", "i1.jpg", std::nullopt, std::nullopt, std::nullopt,
                         json::object(), std::nullopt});
  Sheet s = blankSheet("Sig", "spine", 0, "A4", 'p', 0, 0);
  s.spine = freshSpine(0.1, "Fraunces");
  s.sides[0].frames[0].id = "i1";
  s.sides[0].texts.push_back(Text{});
  z.sheets.push_back(s);
  z.sheets.push_back(blankSheet("Two", "mini8", 0, "A4", 'l', 0, 0));
  return z;
}

TEST(Sig, EveryKindOfEditChangesItAndNoOpDoesNot) {
  const Zine base = sample();
  const std::string before = sig(base);
  const struct {
    const char* what;
    std::function<void(Zine&)> edit;
  } edits[] = {
      {"zine name", [](Zine& z) { z.name = "Other"; }},
      {"photo name", [](Zine& z) { z.bank[0].name = "b.jpg"; }},
      {"photo added", [](Zine& z) {
         Photo p;
         p.id = "i2";
         z.bank.push_back(p);
       }},
      {"zine look", [](Zine& z) { z.fx = fxClean(json{{"st", {{{"id", "bw"}, {"a", 1}}}}}); }},
      {"sheet name", [](Zine& z) { z.sheets[1].name = "2"; }},
      {"sheet order", [](Zine& z) { std::swap(z.sheets[0], z.sheets[1]); }},
      {"paper", [](Zine& z) { z.sheets[0].p = "A5"; }},
      {"spacing", [](Zine& z) { z.sheets[0].pad = 1; }},
      {"corners", [](Zine& z) { z.sheets[0].rc = 1; }},
      {"crop", [](Zine& z) { z.sheets[0].sides[0].frames[0].x = 0.1; }},
      {"photo placed", [](Zine& z) { z.sheets[0].sides[0].frames[1].id = "i1"; }},
      {"split", [](Zine& z) {
         Frame& f = z.sheets[0].sides[0].frames[2];
         // Two empty parts are enough: the split itself must show in the signature, with no photo
         // in it.
         f.d = 'y';
         f.parts = {Frame{}, Frame{}};
       }},
      {"frame spacing", [](Zine& z) { z.sheets[0].sides[0].frames[0].pd = 2; }},
      {"text", [](Zine& z) { z.sheets[0].sides[0].texts[0].t = "Bye"; }},
      {"text shadow", [](Zine& z) { z.sheets[0].sides[0].texts[0].on = true; }},
      {"markup", [](Zine& z) { z.sheets[0].sides[0].ink[2].l.push_back(Stroke{}); }},
      {"spine", [](Zine& z) { z.sheets[0].spine->t = "Vol"; }},
      {"sheet look", [](Zine& z) { z.sheets[1].fxs = "off"; }},
      {"unknown field", [](Zine& z) { z.sheets[1].extra["x"] = 1; }},
  };
  for (const auto& e : edits) {
    // Each edit starts from a fresh copy, so one that leaves the signature alone cannot hide
    // behind an earlier one.
    Zine z = base;
    e.edit(z);
    EXPECT_NE(sig(z), before) << e.what;
  }
  // Things that are not the document: what is shown, ids in the store, the saved mark.
  Zine same = base;
  same.sa = 1;
  same.sheets[0].shownSide = 0;
  same.storeId = "zid";
  // If the saved mark were part of the signature, recording it would make the zine dirty at once.
  same.savedSig = "x";
  // Only a photo's id and name go into the signature, so another file name changes nothing.
  same.bank[0].f = "other.jpg";
  EXPECT_EQ(sig(same), before);
}

TEST(Sig, IndependentOfKeyOrderNullsAndUnderscoreKeys) {
  // The same document written twice. The second has its keys in another order, adds "_blob", "_k"
  // and a null "fx", and lacks the null "rc" and "a" and the "_sel" of the first.
  const std::string a = R"({"name":"K","docs":[{"f":"mini8","vi":0,"p":"A4","o":"l","pad":0,"rc":0,
      "sides":[{"frames":[{"id":0,"rc":null}],"texts":[],"_sel":1}],"extra":{"b":1,"a":null}}],
      "bank":[{"id":"i1","name":"n"}]})";
  const std::string b = R"({"bank":[{"name":"n","id":"i1","_blob":"x"}],"docs":[{"extra":{"b":1},"rc":0,
      "pad":0,"sides":[{"texts":[],"frames":[{"id":0}]}],"o":"l","p":"A4","vi":0,"f":"mini8","_k":"u"}],
      "name":"K","fx":null})";
  // Differently seeded sources, so a random value that found its way into the signature would make
  // the two texts differ.
  Random r1("abc"), r2("xyz");
  ReadOptions o1, o2;
  o1.rnd = &r1;
  o2.rnd = &r2;
  EXPECT_EQ(sig(readManifestText(a, o1)), sig(readManifestText(b, o2)));
}

TEST(Sig, DirtyOnlyAgainstARecordedSignature) {
  Zine z = sample();
  EXPECT_FALSE(isDirty(z));  // never saved: nothing recorded to differ from
  z.savedSig = sig(z);
  EXPECT_FALSE(isDirty(z));
  z.name = "Changed";
  EXPECT_TRUE(isDirty(z));
}

TEST(Sig, CanonicalFormDropsNullsAndUnderscoreKeysAtAnyDepth) {
  json v = json::parse(R"({"b":[{"_x":1,"k":null,"z":{"y":null,"a":2}}],"a":1})");
  EXPECT_EQ(canonical(v).dump(), R"({"a":1,"b":[{"z":{"a":2}}]})");
}

}  // namespace
}  // namespace qf::model
