/*
 * Checks that zines survive being written and read, that older files still open, and that bad ones
 * give their exact reason. readWith sends text through the whole reader with fixed random
 * characters, so spine defaults come out the same on each run. richZine builds a well-filled zine
 * that several tests write, alter and read again. Larger old files come from fixtures on disk,
 * while small cases are spelled out as JSON text in the test.
 */
#include "engine/model/manifest.h"

#include <clocale>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/error.h"
#include "engine/model/json_read.h"

namespace qf::model {
namespace {

using nlohmann::json;

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(QF_FIXTURE_DIR) + "/manifests/" + name, std::ios::binary);
  // A missing fixture is reported here by name, but the function goes on and returns an empty
  // string, so a JSON error from the caller may follow.
  EXPECT_TRUE(in.good()) << name;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `levels` arrays, one inside the other.
std::string nested(size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

Zine readWith(const std::string& text, const std::string& rnd = "abcdefghijklmnopqrstuvwx") {
  // The options hold a pointer to this local, which is enough because the reading is over before
  // the function returns.
  Random r(rnd);
  ReadOptions o;
  o.rnd = &r;
  o.font = "Fraunces";
  return readManifestText(text, o);
}

std::string reasonOf(const std::string& text) {
  try {
    readWith(text);
  } catch (const Error& e) {
    return e.what();
  }
  // Stands for "no error", so a bad file that opens after all shows up as a plain mismatch of
  // text. Exceptions other than Error are not caught and fail the test.
  return "(opened)";
}

// A zine that uses every field the manifest has.
Zine richZine() {
  Zine z;
  z.name = "Rich \"zine\" ✂";
  z.storeId = "zabc123def";
  z.source = "f00d";
  z.fx = fxClean(json{{"st", {{{"id", "portra"}, {"n", "Portra"}, {"a", 0.75}, {"p", {{"ex", 0.1}}}}}}});
  // Only "im1" is used by a page, further down. "gone" is there so that writing has something to
  // leave out.
  z.mk = {{"im1", {{"png", "data:image/png;base64,AA"}, {"d", "x"}, {"k", "paper"}, {"w", 640}}},
          {"gone", {{"png", ""}, {"d", ""}, {"k", "pk"}, {"w", 1}}}};
  z.extra = {{"future", {{"nested", {1, 2.5, "x"}}}}};
  // The values follow the order of Photo's members, so a member added in the middle shifts them.
  // The first photo has a file name and the second an object number, which covers both ways of
  // doing without `data`.
  z.bank.push_back({"i1", "IMG_1.jpg", "image/jpeg", "i1.jpg", std::nullopt, "data:image/jpeg;base64,AA", 1.7e12, json::object(),
                    std::nullopt});
  z.bank.push_back({"i2", "b.heic", "image/heic", std::nullopt, 42, std::nullopt, std::nullopt, json{{"w", 4032}},
                    std::nullopt});

  Sheet a = blankSheet("Rich", "mini8", 0, "A4", 'l', 2.5, 1);
  // Builds a split inside a split: the right part is itself split, and the `left` frame appears at
  // both levels. This exercises the recursion in frameJson and readFrame.
  Frame& split = a.sides[0].frames[0];
  split.d = 'x';
  split.k = 0.35;
  Frame left;
  left.id = "i1";
  left.x = 0.125;
  left.y = -0.2;
  left.z = 1.5;
  left.r = -90;
  left.look = FrameLook{"i1", fxClean(json{{"on", false}, {"m", "some"}, {"ex", {"i2"}}, {"st", {{{"id", "bw"}, {"a", 1}}}}})};
  Frame right;
  right.d = 'y';
  right.parts = {Frame{}, left};
  right.parts[0].id = "i2";
  right.parts[0].mo = CoverPiece{4, 3, 5};
  split.parts = {left, right};
  split.pp = std::array<double, 4>{1, 2, 3, 4.5};
  split.rc = 3;
  Frame& spanned = a.sides[0].frames[1];
  spanned.id = "i2";
  spanned.span = Span{"ik1", 1, "i2", 50.5, 80, 0.25, 0, 1.1, {0.25, 0, 1.1, 0}, {{"v", 2}}};
  // Zero but set: it must be written and come back as 0, not as unset.
  spanned.pd = 0;
  a.sides[0].frames[2].extra = {{"hint", "kept"}};
  Text t;
  t.t = "Line one\nLine two";
  t.x = 0.3;
  t.y = 0.7;
  t.rot = 180;
  t.font = "Fraunces";
  t.w = 700;
  t.fs = 12.5;
  t.ls = -5;
  t.col = "#ffffff";
  t.bg = true;
  t.bgc = "#1E1A16";
  t.bga = 0.8;
  t.bgp = 2;
  t.bgr = 1.5;
  t.on = true;
  t.sc = "#000000";
  t.sa = 0.5;
  t.sg = 120;
  t.sd = 1.5;
  t.sb = 2;
  a.sides[0].texts.push_back(t);
  Ink ink;
  ink.l.push_back({"pencil", "#E5472F", 0.004, {{0.1, 0.2, 1}, {0.12345, 0.5, 1.75}}, json::object()});
  ink.m = "im1";
  a.sides[0].ink[3] = ink;
  a.fxs = "own";
  // The strength is text here and a number in the other looks, so both kinds go through fxClean.
  a.fx = fxClean(json{{"st", {{{"id", "warm"}, {"a", "0.5"}}}}});
  a.extra = {{"zz", true}};

  Sheet b = blankSheet("Spine", "spine", 0, "5.5 × 8.5 in", 'p', 0, 0);
  b.spine = freshSpine(0.99, "Fraunces");
  b.spine->t = "VOL 2";
  b.spine->extra = {{"glow", 1}};
  b.fxs = "off";
  z.sheets = {a, b};
  z.sa = 1;
  return z;
}

TEST(Manifest, RichZineRoundTripsByteForByte) {
  // Two checks work together. Equal text shows that a second write changes nothing, but a field
  // the writer forgot would be missing from both texts; comparing the zines catches that.
  const Zine z = richZine();
  const std::string first = manifestJson(z, 1700000000123).dump();
  const Zine back = readWith(first);
  EXPECT_EQ(manifestJson(back, 1700000000123).dump(), first);
  Zine expected = z;
  expected.mk.erase("gone");  // no page uses it
  EXPECT_TRUE(back == expected);

  json m = json::parse(first);
  EXPECT_EQ(m["qz"], 3);
  EXPECT_EQ(m["app"], "Quirefold");
  EXPECT_EQ(m["id"], "zabc123def");
  // Only markup pictures some page uses are written.
  EXPECT_EQ(m["mk"].size(), 1u);
  EXPECT_TRUE(m["mk"].contains("im1"));
  // Empty frames carry no crop; whole numbers carry no fraction.
  EXPECT_EQ(m["docs"][0]["sides"][0]["frames"][3].dump(), R"({"id":0})");
  EXPECT_EQ(m["docs"][0]["pw"].dump(), "297");
  // The split frame's own id is 0 and it has no crop.
  EXPECT_EQ(m["docs"][0]["sides"][0]["frames"][0]["id"], 0);
  EXPECT_FALSE(m["docs"][0]["sides"][0]["frames"][0].contains("z"));
  EXPECT_EQ(m["docs"][1]["fxs"], "off");
  EXPECT_FALSE(m["docs"][1].contains("fx"));
}

TEST(Manifest, NumbersNeverFollowTheLocale) {
  const char* names[] = {"fr_FR.UTF-8", "fr_FR.utf8", "fr_FR"};
  const char* set = nullptr;
  // setlocale answers null for a locale the system does not have, so the usual spellings are tried
  // in turn and the test is skipped if none works.
  for (const char* n : names)
    if ((set = std::setlocale(LC_NUMERIC, n))) break;
  if (!set) GTEST_SKIP() << "no French locale installed";
  const std::string text = manifestJson(richZine(), 1).dump();
  const Zine back = readWith(text);
  // Here the number is inside a string, where a parser that follows the locale would expect a
  // comma and stop at the point.
  Zine strength = readWith(R"({"docs":[{"f":"mini8"}],"fx":{"st":[{"id":"a","a":"0.25"}]}})");
  // Put back before the checks so that later tests are not affected. The last write then runs
  // under "C" and is compared with text written under the French locale.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(manifestJson(back, 1).dump(), text);
  EXPECT_NE(text.find("\"k\":0.35"), std::string::npos);
  EXPECT_EQ(strength.fx["st"][0]["a"], 0.25);
}

TEST(Manifest, UnderscoreKeysAndNullsAreNeverWritten) {
  Zine z = richZine();
  z.extra["_cache"] = 1;
  z.extra["gone"] = nullptr;
  z.sheets[0].extra["_undo"] = "x";
  // Covers the writing half: the keys were put straight into `extra`, past the filter in the
  // readers.
  json m = manifestJson(z, 0);
  EXPECT_FALSE(m.contains("_cache"));
  EXPECT_FALSE(m.contains("gone"));
  EXPECT_FALSE(m["docs"][0].contains("_undo"));
  // And they are not picked up when read either.
  json in = m;
  in["docs"][0]["_k"] = "x";
  in["docs"][0]["sides"][0]["frames"][3]["_drag"] = true;
  in["docs"][0]["fxs"] = nullptr;
  // Covers the reading half, with the keys in the text itself. The null `fxs` must read as unset
  // and not as a bad value.
  Zine back = readWith(in.dump());
  EXPECT_EQ(manifestJson(back, 0)["docs"][0].contains("_k"), false);
  EXPECT_FALSE(back.sheets[0].fxs.has_value());
}

TEST(Manifest, OldestSingleSheetFile) {
  Zine z = readWith(fixture("single_sheet.json"));
  ASSERT_EQ(z.sheets.size(), 1u);
  EXPECT_EQ(z.name, "Beach day");
  const Sheet& s = z.sheets[0];
  EXPECT_EQ(s.name, "Beach day");
  EXPECT_EQ(s.pad, 4);  // sheets without their own spacing had 4 mm
  EXPECT_EQ(s.rc, 0);
  EXPECT_EQ(s.sides[0].frames[0].id, "ia1b2c3d4");
  EXPECT_DOUBLE_EQ(s.sides[0].frames[0].z, 1.2);
  EXPECT_EQ(s.sides[0].texts[0].rot, 180);
  ASSERT_EQ(z.bank.size(), 1u);
  EXPECT_EQ(z.bank[0].f, "ia1b2c3d4.jpg");
  // The top level was the sheet: nothing of it is kept as the zine's own.
  json m = manifestJson(z, 0);
  // These keys lie at the top level, where the sheet reader also sees them; its list of dropped
  // keys keeps them out of `docs`.
  EXPECT_FALSE(m.contains("th"));
  EXPECT_FALSE(m["docs"][0].contains("bank"));
  EXPECT_FALSE(m["docs"][0].contains("qz"));
  EXPECT_FALSE(m["docs"][0].contains("th"));
}

TEST(Manifest, OlderInkAndStrokes) {
  Zine z = readWith(fixture("ink_stroke_list.json"));
  const auto& ink = z.sheets[0].sides[0].ink;
  ASSERT_EQ(ink.size(), 2u);
  const Stroke& marker = ink.at(0).l.at(0);
  EXPECT_EQ(marker.k, "marker");
  EXPECT_EQ(marker.c, "#E5472F");
  EXPECT_DOUBLE_EQ(marker.w, 0.01);
  EXPECT_EQ(marker.p.size(), 2u);
  EXPECT_DOUBLE_EQ(marker.p[1][2], 1.2);
  EXPECT_FALSE(ink.at(0).m.has_value());
  EXPECT_EQ(ink.at(3).m, "im1");
  EXPECT_EQ(ink.at(3).l.at(0).k, "pen");
  EXPECT_DOUBLE_EQ(ink.at(3).l.at(0).p[0][2], 1);  // a point without pressure
  // Panels written as a list with holes.
  const auto& listed = z.sheets[1].sides[0].ink;
  // The holes must not turn into empty pages, and the stroke has to keep the number of its place
  // in the list, which is 1.
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed.at(1).l.at(0).k, "pen");
  EXPECT_EQ(z.sheets[1].rc, 0);
  json m = manifestJson(z, 0);
  EXPECT_EQ(m["mk"].size(), 1u);
  EXPECT_FALSE(m["docs"][0]["sides"][0]["ink"]["0"]["l"][0].contains("points"));
}

TEST(Manifest, SpinesAreCompletedKeepingWhatIsThere) {
  Zine z = readWith(fixture("spine_without_px.json"));
  ASSERT_EQ(z.sheets.size(), 2u);
  EXPECT_EQ(z.sa, 1);
  // Has some keys of its own, which must win, while the absent `px` is filled in as 0.
  const Spine& old = *z.sheets[0].spine;
  EXPECT_EQ(old.w, 6);
  EXPECT_EQ(old.col, "#3255A4");
  EXPECT_EQ(old.t, "VOL 1");
  EXPECT_EQ(old.mode, "ccw");
  EXPECT_EQ(old.px, 0);
  EXPECT_EQ(old.pat, "none");
  EXPECT_EQ(old.fs, 2.6);
  EXPECT_EQ(old.font, "Fraunces");
  ASSERT_TRUE(z.sheets[1].spine.has_value());
  const Spine& fresh = *z.sheets[1].spine;
  const auto& inks = spineInks();
  // The colour of a fresh spine depends on the random draw, so the test asks only that it is one
  // of the allowed inks.
  EXPECT_NE(std::find(inks.begin(), inks.end(), fresh.col), inks.end());
  EXPECT_EQ(z.sheets[0].sides[0].frames.size(), 16u);
  // Deterministic for the same random characters.
  EXPECT_EQ(manifestJson(readWith(fixture("spine_without_px.json")), 0), manifestJson(z, 0));
}

TEST(Manifest, PicturesOfOlderFiles) {
  Zine z = readWith(fixture("bank_data_url.json"));
  EXPECT_EQ(z.name, "Holiday");  // no zine name: the first sheet's
  ASSERT_EQ(z.bank.size(), 2u);
  EXPECT_EQ(z.bank[0].type, "image/jpeg");
  EXPECT_FALSE(z.bank[0].t.has_value());  // not a data:image/ URL
  EXPECT_FALSE(z.bank[0].d.has_value());
  EXPECT_EQ(z.bank[1].t, "data:image/jpeg;base64,/9j/");
  EXPECT_FALSE(z.bank[1].d.has_value());
  // The bytes of an older file's photo stay with it until it has a file of its own.
  EXPECT_EQ(z.bank[0].data, "data:image/png;base64,iVBORw0KGgo=");
  EXPECT_EQ(photoJson(z.bank[0])["data"], "data:image/png;base64,iVBORw0KGgo=");
  // Empty options carry no Random; this works because no spine in the file needs completing.
  EXPECT_EQ(readManifest(manifestJson(z, 0), {}).bank[0].data, z.bank[0].data);
  Photo filed = z.bank[0];
  filed.f = "ix1.png";
  EXPECT_FALSE(photoJson(filed).contains("data"));
  EXPECT_EQ(z.sheets[0].pad, 4);
  EXPECT_EQ(z.sheets[0].sides[0].frames.size(), 8u);
  EXPECT_DOUBLE_EQ(z.sheets[0].sides[0].frames[1].z, 2);

  // Photos the caller could not load are left out.
  Random r("abc");
  ReadOptions o;
  o.rnd = &r;
  // Lists one of the two photos. The other must disappear from the bank, and the type given here
  // must replace the one in the file.
  json photos = {{"ix2", {{"type", "image/png"}, {"size", 10}}}};
  o.photos = &photos;
  Zine some = readManifestText(fixture("bank_data_url.json"), o);
  ASSERT_EQ(some.bank.size(), 1u);
  EXPECT_EQ(some.bank[0].id, "ix2");
  EXPECT_EQ(some.bank[0].type, "image/png");
}

TEST(Manifest, BadFilesGiveTheirReason) {
  // A valid start of a sheet that the cases add to, so that each fails on the one value it is
  // about. The cases cover, among others, nine frames on a side with eight cells, and 256 lists
  // inside the outer object, which makes 257 levels, one too many.
  const std::string sheet = R"("name":"s","f":"mini8","vi":0,"p":"A4","o":"l")";
  const struct {
    std::string text, reason;
  } cases[] = {
      {R"({"docs":[{"f":"origami","sides":[]}]})", "unknown fold type origami"},
      {R"({"docs":[{"f":"mini8","vi":3}]})", "unknown fold type mini8"},
      {R"({"docs":[{"vi":0}]})", "unknown fold type "},
      {R"({"docs":[]})", "no sheets in file"},
      {R"({"name":"x"})", "no sheets in file"},
      {R"({"docs":[{)" + sheet + R"(,"sides":[{"frames":[{"id":"a","z":"big"}]}]}]})",
       "unexpected value for z in the file"},
      {R"({"docs":[{)" + sheet + R"(,"sides":{"frames":[]}}]})", "unexpected value for sides in the file"},
      {R"({"docs":[{)" + sheet + R"(,"sides":[{"frames":[{"id":0},{"id":0},{"id":0},{"id":0},{"id":0},{"id":0},{"id":0},{"id":0},{"id":0}]}]}]})",
       "unexpected value for frames in the file"},
      {R"({"docs":[{)" + sheet + R"(,"sides":[{"frames":[{"id":0,"sp":{"d":"x","a":[{"id":0}]}}]}]}]})",
       "unexpected value for sp in the file"},
      {R"({"docs":[{)" + sheet + R"(,"pad":"4"}]})", "unexpected value for pad in the file"},
      {R"({"docs":[7]})", "unexpected value for docs in the file"},
      {R"({"docs":[{)" + sheet + R"(}],"bank":[{"name":"no id"}]})", "unexpected value for bank in the file"},
      {R"({"docs":[{"f":"mini8","vi":0)", "the file is not valid JSON (at byte 29)"},
      {"[1,2]", "the file is not a zine"},
      {R"({"docs":[{)" + sheet + R"(}],"saved":1e999})", "the file holds a number too large to read"},
      {R"({"docs":[{)" + sheet + R"(}],"bank":[{"id":"i1","o":1e300}]})", "unexpected value for o in the file"},
      {R"({"docs":[{)" + sheet + R"(}],"x":)" + nested(200000) + "}", "the file is too deeply nested"},
      {R"({"docs":[{)" + sheet + R"(}],"x":)" + nested(256) + "}", "the file is too deeply nested"},
  };
  // The message shows only the first 80 characters, as one of the cases holds 400000 brackets.
  for (const auto& c : cases) EXPECT_EQ(reasonOf(c.text), c.reason) << c.text.substr(0, 80);
}

// An unknown key nested as deep as the reader allows is kept whole.
TEST(Manifest, DeepUnknownKeysAreKeptUpToTheLimit) {
  // The outer object takes one level, so 255 lists bring the file to exactly the 256 allowed.
  const std::string deep = nested(kMaxJsonDepth - 1);
  json out = manifestJson(readWith(R"({"docs":[{"f":"mini8"}],"x":)" + deep + "}"), 5);
  EXPECT_EQ(out["x"].dump(), deep);
}

TEST(Manifest, ActiveSheetIsClamped) {
  const std::string docs = R"("docs":[{"f":"mini8"},{"f":"mini8"}])";
  const struct {
    std::string sa;
    // The last index is 1. 7 is clamped down to it, 1.9 is cut to 1, and -1 is raised to 0. A
    // string or null is ignored without an error and leaves 0.
    int expected;
  } cases[] = {{"7", 1}, {"-1", 0}, {"1.9", 1}, {"0", 0}, {"\"1\"", 0}, {"null", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(readWith("{" + docs + R"(,"sa":)" + c.sa + "}").sa, c.expected) << c.sa;
}

TEST(Manifest, SheetLookKeptOnlyWhenItsOwn) {
  const std::string look = R"({"st":[{"id":"bw","a":1}]})";
  const struct {
    std::string fxs;
    bool keepsFxs, keepsFx;
  } cases[] = {{R"("own")", true, true}, {R"("off")", true, false}, {R"("mine")", false, false},
               {"1", false, false},      {"null", false, false}};
  // Each case carries the same `fx`, so only the value of `fxs` decides what is kept. Values other
  // than "own" and "off" lose both keys but do not stop the file from opening.
  for (const auto& c : cases) {
    Zine z = readWith(R"({"docs":[{"f":"mini8","fxs":)" + c.fxs + R"(,"fx":)" + look + "}]}");
    EXPECT_EQ(z.sheets[0].fxs.has_value(), c.keepsFxs) << c.fxs;
    EXPECT_EQ(!z.sheets[0].fx.is_null(), c.keepsFx) << c.fxs;
  }
  // An empty stack is no look at all.
  EXPECT_TRUE(readWith(R"({"docs":[{"f":"mini8","fxs":"own","fx":{"st":[]}}],"fx":{"on":true}})").fx.is_null());
}

TEST(Manifest, UnknownKeysSurviveDroppedKeysDoNot) {
  json m = json::parse(manifestJson(richZine(), 5).dump());
  m["newer"] = {{"a", 1}};
  // `th` and `info` are dropped at the top level, `saved` and `app` inside a sheet. They must
  // vanish, while the unknown keys added beside them come back unchanged.
  m["th"] = "data:image/jpeg;base64,AA";
  m["info"] = {{"sheets", 2}};
  m["docs"][0]["sides"][0]["frames"][1]["glint"] = 0.5;
  m["docs"][0]["saved"] = 3;
  m["docs"][0]["app"] = "x";
  json out = manifestJson(readWith(m.dump()), 5);
  EXPECT_EQ(out["newer"], m["newer"]);
  EXPECT_FALSE(out.contains("th"));
  EXPECT_FALSE(out.contains("info"));
  EXPECT_EQ(out["docs"][0]["sides"][0]["frames"][1]["glint"], 0.5);
  EXPECT_FALSE(out["docs"][0].contains("saved"));
  EXPECT_FALSE(out["docs"][0].contains("app"));
}

TEST(Manifest, Summary) {
  Zine z = richZine();
  // Repeats the fold and paper of the first sheet, so both must be listed once while its 8 pages
  // still add to the sum of 32.
  z.sheets.push_back(blankSheet("Third", "mini8", 0, "A4", 'p', 0, 0));
  json s = summaryJson(z);
  EXPECT_EQ(s["sheets"], 3);
  EXPECT_EQ(s["pages"], 8 + 16 + 8);
  // The outer brackets are needed because the macro would otherwise split its arguments at the
  // comma inside the braces.
  EXPECT_EQ(s["folds"], (json{"Eight-page mini", "Zine with a spine"}));
  EXPECT_EQ(s["paper"], "A4, 5.5 × 8.5 in");
  EXPECT_EQ(s["pics"], 2);
}

}  // namespace
}  // namespace qf::model
