/*
 * Checks the Pictures list from outside, sending actions and then reading the views to see what
 * they changed. Each test builds a Zine, whose constructor starts a zine, adds three photos and
 * places one of them in three panels, so used and unused photos are both at hand. Placing works on
 * the selected frame, so a selection has to come before each placement.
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

// Size and dimensions are the same for each photo, so the name is what tells them apart.
json record(const std::string& name) {
  return {{"name", name}, {"type", "image/jpeg"}, {"size", 100}, {"w", 40}, {"h", 30}};
}

// Frames on the first side of the first sheet, indexed by panel; an id of 0 marks an empty frame.
json frontFrames(Engine& e) { return view(e, "manifest", {{"now", 1}})["docs"][0]["sides"][0]["frames"]; }

// A mini zine with Pictures a.jpg, b.jpg, c.jpg; b placed in panels 0, 2 and 5.
struct Zine {
  Engine e;
  // Ids in the order the records were sent: 0 is a.jpg, 1 is b.jpg, 2 is c.jpg.
  json ids;
  Zine() {
    act(e, {{"a", "zine.start"}, {"fold", "mini8"}, {"vi", 0}, {"paper", "A4"}, {"o", "l"}, {"name", "Trip"}});
    ids = act(e, {{"a", "pictures.add"}, {"records", {record("a.jpg"), record("b.jpg"), record("c.jpg")}}})["ids"];
    for (int panel : {0, 2, 5}) place(panel, ids[1]);
    act(e, {{"a", "checkpoint"}});
  }
  // Selects first, because pictures.place takes no panel and fills whatever part is selected. It
  // returns the placing's answer, so tests can read `done`.
  json place(int panel, const json& id) {
    act(e, {{"a", "frame.select"}, {"panel", panel}, {"path", ""}});
    return act(e, {{"a", "pictures.place"}, {"id", id}});
  }
  // Names in the order the view gives them, with a star on used photos, so one comparison covers
  // order, content and use.
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (const json& p : view(e, "pictures.list")) out.push_back(p["name"].get<std::string>() + (p["used"] ? "*" : ""));
    return out;
  }
};

TEST(PicturesListActions, ClickPlacesIntoTheSelectedPartOnly) {
  Zine z;
  EXPECT_EQ(frontFrames(z.e)[2]["id"], z.ids[1]);
  // Unused photos come first: b.jpg was added second but is listed last because frames use it.
  EXPECT_EQ(z.listed(), (std::vector<std::string>{"a.jpg", "c.jpg", "b.jpg*"}));
  act(z.e, {{"a", "frame.select"}});  // nothing selected
  EXPECT_EQ(act(z.e, {{"a", "pictures.place"}, {"id", z.ids[0]}})["done"], false);
  EXPECT_EQ(z.place(1, "no-such-photo")["done"], false);
  EXPECT_EQ(frontFrames(z.e)[1]["id"], 0);
}

TEST(PicturesListActions, RemovingAUsedPhotoAsksThenEmptiesItsFramesAndUndoes) {
  Zine z;
  const json asked = act(z.e, {{"a", "pictures.remove"}, {"ids", {z.ids[1]}}});
  // The engine builds the question as one text and splits it at the blank line into title and
  // message. The 3 frames are panels 0, 2 and 5.
  EXPECT_EQ(asked["ask"], (json{{"title", "Remove “b.jpg” from Pictures?"},
                                {"message", "It is used in 3 frames, which will be left empty."},
                                {"button", "Remove"}}));
  EXPECT_EQ(z.listed().size(), 3u);  // asking changes nothing

  // The same request again with `confirmed`, which skips the question and removes the photo.
  const json done = act(z.e, {{"a", "pictures.remove"}, {"ids", {z.ids[1]}}, {"confirmed", true}});
  EXPECT_EQ(done["done"], true);
  EXPECT_EQ(done["toast"], "Removed b.jpg from Pictures");
  EXPECT_EQ(z.listed(), (std::vector<std::string>{"a.jpg", "c.jpg"}));
  for (int panel : {0, 2, 5}) EXPECT_EQ(frontFrames(z.e)[panel]["id"], 0) << panel;

  // A single undo must bring back the photo and refill all three frames.
  EXPECT_EQ(act(z.e, {{"a", "undo"}})["toast"], "Undone: remove photos");
  EXPECT_EQ(z.listed(), (std::vector<std::string>{"a.jpg", "c.jpg", "b.jpg*"}));
  for (int panel : {0, 2, 5}) EXPECT_EQ(frontFrames(z.e)[panel]["id"], z.ids[1]) << panel;
}

TEST(PicturesListActions, RemovingUnusedPhotosAsksNothing) {
  Zine z;
  // "gone" is no photo of this zine and is passed over, so the message counts two.
  const json done = act(z.e, {{"a", "pictures.remove"}, {"ids", {z.ids[0], z.ids[2], "gone"}}});
  EXPECT_FALSE(done.contains("ask"));
  EXPECT_EQ(done["toast"], "Removed 2 photos from Pictures");
  EXPECT_EQ(z.listed(), (std::vector<std::string>{"b.jpg*"}));
  // With no known id left, the action answers before anything is removed.
  EXPECT_EQ(act(z.e, {{"a", "pictures.remove"}, {"ids", {"gone"}}})["done"], false);
}

TEST(PicturesListActions, SignatureChangesExactlyWithWhatTheListShows) {
  Zine z;
  auto sig = [&] { return view(z.e, "pictures.sig").get<std::string>(); };
  const std::string start = sig();
  act(z.e, {{"a", "frame.select"}, {"panel", 3}, {"path", ""}});
  EXPECT_EQ(sig(), start) << "selecting a frame shows nothing new in the list";

  z.place(3, z.ids[0]);  // a.jpg becomes used
  const std::string placed = sig();
  EXPECT_NE(placed, start);
  act(z.e, {{"a", "checkpoint"}});
  act(z.e, {{"a", "frame.set"}, {"field", "z"}, {"value", 1.5}});
  EXPECT_EQ(sig(), placed) << "a crop change leaves the list as it is";

  act(z.e, {{"a", "pictures.remove"}, {"ids", {z.ids[2]}}});
  // The signature begins with the number of photos, so it goes from "3-" to "2-" whatever the hash
  // gives.
  EXPECT_NE(sig(), placed);
  EXPECT_NE(sig(), start);
  act(z.e, {{"a", "undo"}});
  EXPECT_EQ(z.listed(), (std::vector<std::string>{"c.jpg", "a.jpg*", "b.jpg*"}));
  // The hash runs through the bank in order, so this also shows that undo puts the photo back in
  // its old place.
  EXPECT_EQ(sig(), placed) << "the same list gives the same signature";
}

}  // namespace
}  // namespace qf
