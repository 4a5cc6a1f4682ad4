/*
 * Drives the cover actions through the engine's JSON calls: one photo is cut into C × R pieces,
 * laid over the Front panels of successive sheets. A fixture builds a spine zine holding that
 * photo, each test acts on it, and the result is read back from the manifest view. There a marked
 * frame carries `mo`, the grid with the piece number k, and an id of 0 means an empty frame.
 * Clearing takes two calls, first a question and then the confirmed action.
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

constexpr int kFront = 13;  // the spine fold's Front panel

// A zine with a spine of `sheets` sheets and one photo in Pictures, w × h pixels.
struct Covers {
  Engine e;
  std::string photo;
  explicit Covers(int sheets, int w = 4000, int h = 3000) {
    act(e, {{"a", "zine.start"}, {"fold", "spine"}, {"vi", 0}, {"paper", "A4"}, {"o", "p"}, {"name", "Run"}});
    // Counts from 1 because zine.start already made the first sheet.
    for (int i = 1; i < sheets; ++i) act(e, {{"a", "sheet.add"}});
    act(e, {{"a", "sheet.activate"}, {"sheet", 0}});
    json rec = {{"name", "big.jpg"}, {"type", "image/jpeg"}, {"size", 100}, {"w", w}, {"h", h}};
    photo = act(e, {{"a", "pictures.add"}, {"records", {rec}}})["ids"][0];
    // The editor keeps natural sizes in its working state, apart from the picture records, so they
    // are sent on their own.
    act(e, {{"a", "photo.sizes"}, {"sizes", {{photo, {{"w", w}, {"h", h}}}}}});
    // Closes the setup as a step of its own, so a later undo takes back the tested action and not
    // the photo or the sheets.
    act(e, {{"a", "checkpoint"}});
  }
  json split(int C, int R) { return {{"C", C}, {"R", R}, {"id", photo}, {"b", 0}, {"rd", 0}}; }
  json docs() { return view(e, "manifest", {{"now", 1}})["docs"]; }
  json cover(int sheet) { return docs()[sheet]["sides"][0]["frames"][kFront]; }
};

TEST(CoverActions, ApplyAddsTheMissingCoverSheetsInOneUndoStep) {
  Covers z(1);
  json answer = act(z.e, {{"a", "covers.apply"}, {"split", z.split(4, 4)}});
  // A 4 × 4 split needs 16 covers and one sheet is there, so 15 are added.
  EXPECT_EQ(answer["added"], 15);
  EXPECT_EQ(answer["toast"], "Split across 16 covers.");
  json docs = z.docs();
  ASSERT_EQ(docs.size(), 16u);
  for (int k = 1; k < 16; ++k) EXPECT_EQ(docs[k]["name"], "Cover " + std::to_string(k + 1));
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(docs[k]["sides"][0]["frames"][kFront]["id"], z.photo);
    // Pieces count from 0 in sheet order, while the names above count from 1: sheet 5 is Cover 6
    // and holds piece 5.
    EXPECT_EQ(docs[k]["sides"][0]["frames"][kFront]["mo"], (json{{"C", 4}, {"R", 4}, {"k", k}}));
  }
  EXPECT_EQ(act(z.e, {{"a", "undo"}})["toast"], "Undone: split across covers");
  EXPECT_EQ(z.docs().size(), 1u);
  EXPECT_EQ(z.cover(0)["id"], 0);
}

TEST(CoverActions, WithMoreSheetsOnlyTheFirstCoversChange) {
  Covers z(6);
  json plan = view(z.e, "covers.plan", {{"split", z.split(2, 2)}});
  EXPECT_EQ(plan["info"], "4 covers needed. This zine has 6 sheets with a Front cover; the first 4 are used.");
  EXPECT_EQ(plan["covers"].size(), 4u);
  EXPECT_EQ(act(z.e, {{"a", "covers.apply"}, {"split", z.split(2, 2)}})["added"], 0);
  // Four pieces over six sheets: sheets 4 and 5 must stay unmarked.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(z.cover(k).contains("mo"), k < 4) << k;
  EXPECT_EQ(z.cover(5)["id"], 0);
}

TEST(CoverActions, ClearAsksThenEmptiesTheMarkedCovers) {
  Covers z(1);
  act(z.e, {{"a", "covers.apply"}, {"split", z.split(2, 1)}});
  json asked = act(z.e, {{"a", "covers.clear"}});
  EXPECT_EQ(asked["ask"]["title"], "Remove the split image from 2 covers?");
  EXPECT_EQ(asked["ask"]["button"], "Remove");
  // Asking alone changes nothing; the second cover still holds its piece.
  EXPECT_EQ(z.cover(1)["id"], z.photo);
  EXPECT_EQ(act(z.e, {{"a", "covers.clear"}, {"confirmed", true}})["done"], true);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(z.cover(k)["id"], 0);
    EXPECT_FALSE(z.cover(k).contains("mo"));
  }
  EXPECT_EQ(act(z.e, {{"a", "covers.clear"}})["toast"], "No covers to clear.");
}

TEST(CoverActions, TheWindowOpensOnlyWithACoverAndAPhoto) {
  Engine mini;
  act(mini, {{"a", "zine.start"}, {"fold", "mini8"}, {"vi", 0}, {"paper", "A4"}, {"o", "l"}, {"name", "M"}});
  // This zine has no photo either, so the answer shows that the fold is checked before Pictures.
  EXPECT_EQ(view(mini, "covers.start", {{"remembered", nullptr}})["refusal"], "This fold has no Front cover panel.");
  Engine empty;
  act(empty, {{"a", "zine.start"}, {"fold", "spine"}, {"vi", 0}, {"paper", "A4"}, {"o", "p"}, {"name", "S"}});
  EXPECT_EQ(view(empty, "covers.start", {{"remembered", nullptr}})["refusal"], "Add the image to Pictures first.");

  Covers z(1);
  json remembered = z.split(8, 2);
  // Only the photo falls back to the one at hand; the remembered grid is kept.
  remembered["id"] = "igone";
  json start = view(z.e, "covers.start", {{"remembered", remembered}})["split"];
  EXPECT_EQ(start["C"], 8);
  EXPECT_EQ(start["id"], z.photo);  // the remembered photo left Pictures
}

// A piece's photo reaches far past its cover: dragging it further by hand is
// never pulled back toward the frame.
TEST(CoverActions, AMarkedCoverKeepsWhereItIsDragged) {
  Covers z(1);
  act(z.e, {{"a", "covers.apply"}, {"split", z.split(4, 4)}});
  const double x0 = z.cover(0)["x"];
  // The A4 sheet drawn 4 pixels a millimetre: the Front panel's frame is 210 pixels wide.
  json ev = {{"sheet", 0}, {"W", 840}, {"H", 1188}, {"y", 1039}};
  // Sends one event at the shared height, so each drag is purely horizontal.
  auto send = [&](const char* t, double x, double time) {
    json e = ev;
    e["t"] = t;
    e["x"] = x;
    e["time"] = time;
    return json::parse(z.e.pointer(e.dump()));
  };
  // A click selects the cover's photo; each drag within its frame then moves
  // the photo 180 pixels on, five times over: past where any unmarked photo
  // would be caught.
  send("down", 315, 0);
  send("up", 315, 10);
  for (int i = 0; i < 5; ++i) {
    const double t = 1000.0 * (i + 1);
    send("down", 225, t);
    send("move", 315, t + 100);
    send("move", 405, t + 200);
    send("up", 405, t + 400);
  }
  act(z.e, {{"a", "checkpoint"}});
  // Positions are in frame widths: a drag from 225 to 405 is 180 of 210 pixels, about 0.857, and
  // five add up to about 4.286.
  EXPECT_NEAR(z.cover(0)["x"].get<double>(), x0 + 5 * 180.0 / 210, 1e-6);
}

TEST(CoverActions, ASmallPhotoPrintsLow) {
  Covers z(1, 300, 200);
  json plan = view(z.e, "covers.plan", {{"split", z.split(4, 4)}});
  // Cut in four both ways, 300 × 200 pixels leave at most 75 × 50 for a cover.
  EXPECT_TRUE(plan["low"]);
  EXPECT_EQ(plan["dpi"].get<std::string>().find("(low, may look soft)") != std::string::npos, true);
  EXPECT_EQ(plan["info"], "16 covers needed. This zine has 1 sheet with a Front cover; Apply adds 15 new sheets.");
}

}  // namespace
}  // namespace qf
