/*
 * Checks the list, counting, emptying, removal, wording and placing functions. The tests that need
 * a zine each build their own with `sample`, so changes made in one do not reach another. In that
 * zine b sits in two leaves, a and c in one each and d in none, which is where the expected counts
 * come from.
 */
#include "engine/pictures/pictures_list.h"

#include <gtest/gtest.h>

namespace qf::pictures {
namespace {

// The thumbnail text ends in the id, so a test can tell whose thumbnail it was given.
model::Photo photo(const std::string& id, const std::string& name) {
  model::Photo p;
  p.id = id;
  p.name = name;
  p.t = "data:image/jpeg;base64,AA" + id;
  return p;
}

model::Frame holding(const std::string& id) {
  model::Frame f;
  f.id = id;
  return f;
}

// Pictures a, b, c, d; one side with frames [b], [split: c | b] and [empty],
// the other side with [a turned and zoomed, a cover piece].
model::Zine sample() {
  model::Zine z;
  z.bank = {photo("a", "a.jpg"), photo("b", "b.jpg"), photo("c", "c.jpg"), photo("d", "d.jpg")};
  model::Frame split;
  split.d = 'x';
  split.parts = {holding("c"), holding("b")};
  model::Frame turned = holding("a");
  // Gives the frame a crop and a cover piece that emptying has to reset; the emptying test
  // compares the result with a fresh frame.
  turned.x = 0.2;
  turned.z = 3;
  turned.r = 40;
  turned.mo = model::CoverPiece{2, 1, 1};
  model::Sheet s;
  s.sides.resize(2);
  s.sides[0].frames = {holding("b"), split, model::Frame{}};
  s.sides[1].frames = {turned};
  z.sheets = {s};
  return z;
}

TEST(PicturesList, UnusedPhotosComeFirstThenUsedOnesEachInPicturesOrder) {
  model::Zine z = sample();
  // With a gone from its only frame, the bank order a, b, c, d falls into a, d unused and b, c
  // used.
  z.sheets[0].sides[1].frames[0] = model::Frame{};  // a is no longer used
  std::vector<std::string> ids;
  std::vector<bool> used;
  for (const ListedPhoto& p : picturesList(z)) {
    ids.push_back(p.id);
    used.push_back(p.used);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "d", "b", "c"}));
  EXPECT_EQ(used, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(picturesList(z)[0].thumb, "data:image/jpeg;base64,AAa");
}

TEST(PicturesList, FramesUsingCountsEveryPartOfSplitFrames) {
  const model::Zine z = sample();
  struct Case {
    std::set<std::string> ids;
    size_t frames;
  };
  // b counts 2, once as a whole frame and once as a split part; a, b and c together give 1 + 2 + 1
  // = 4. The photo d is in the bank but in no frame, and x is in neither.
  for (const Case& c : std::vector<Case>{{{"b"}, 2}, {{"a", "c"}, 2}, {{"d"}, 0}, {{"a", "b", "c"}, 4}, {{"x"}, 0}})
    EXPECT_EQ(framesUsing(z, c.ids), c.frames) << *c.ids.begin();
}

TEST(PicturesList, EmptyingLeavesOtherPhotosAndClearsCropAndCoverMark) {
  model::Zine z = sample();
  // One leaf holding a and two holding b make 3.
  EXPECT_EQ(emptyFramesUsing(z, {"a", "b"}), 3u);
  const auto& front = z.sheets[0].sides[0].frames;
  EXPECT_TRUE(front[0].empty());
  // The split itself survives: its c part is untouched and only the b part is emptied.
  ASSERT_TRUE(front[1].split());
  EXPECT_EQ(front[1].parts[0].id, "c");
  EXPECT_TRUE(front[1].parts[1].empty());
  const model::Frame& back = z.sheets[0].sides[1].frames[0];
  EXPECT_TRUE(back.empty());
  // Equality with a fresh frame covers the crop and the cover piece too, not just the missing
  // photo.
  EXPECT_EQ(back, model::Frame{});
  EXPECT_EQ(framesUsing(z, {"a", "b"}), 0u);
}

TEST(PicturesList, RemovingKeepsTheOthersInOrderAndNamesTheRemoved) {
  model::Zine z = sample();
  // Neither the order the ids are written in nor the unknown "gone" shows in the answer, which
  // follows the bank.
  EXPECT_EQ(removeFromPictures(z, {"c", "a", "gone"}), (std::vector<std::string>{"a.jpg", "c.jpg"}));
  ASSERT_EQ(z.bank.size(), 2u);
  EXPECT_EQ(z.bank[0].id, "b");
  EXPECT_EQ(z.bank[1].id, "d");
}

TEST(PicturesList, QuestionAndMessageWords) {
  struct Case {
    std::vector<std::string> names;
    size_t frames;
    std::string question, message;
  };
  // Photos and frames vary separately: one photo in three frames and two photos in one frame show
  // that each wording follows its own count.
  const std::vector<Case> cases = {
      {{"Beach.jpg"}, 1, "Remove “Beach.jpg” from Pictures?\n\nIt is used in 1 frame, which will be left empty.",
       "Removed Beach.jpg from Pictures"},
      {{"Beach.jpg"}, 3, "Remove “Beach.jpg” from Pictures?\n\nIt is used in 3 frames, which will be left empty.",
       "Removed Beach.jpg from Pictures"},
      {{"a.jpg", "b.jpg"}, 1, "Remove 2 photos from Pictures?\n\nThey are used in 1 frame, which will be left empty.",
       "Removed 2 photos from Pictures"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(removeQuestion(c.names, c.frames), c.question);
    EXPECT_EQ(removedMessage(c.names), c.message);
  }
}

TEST(PicturesList, PlacedPictureTakesTheDefaultCropAndNothingElse) {
  model::Frame f = holding("a");
  // Everything set from here to `look` belongs to the old photo and must be gone after placing.
  f.x = 0.3;
  f.z = 2;
  f.r = 90;
  f.mo = model::CoverPiece{2, 2, 3};
  f.look = model::FrameLook{"a", {}};
  f.pd = 4;  // the frame's own spacing stays
  placePicture(f, "b");
  model::Frame want = holding("b");
  // Spacing is the one value set above that placing keeps, so the expected frame needs it as well.
  want.pd = 4;
  EXPECT_EQ(f, want);
}

}  // namespace
}  // namespace qf::pictures
