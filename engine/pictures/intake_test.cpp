/*
 * Runs the intake decisions on made-up file lists, with no files read: sorting, the next step, the
 * wording and the batches. The checks of the next step hand intakeNext a real result of
 * sortIntake, so the two are tested as a pair.
 */
#include "engine/pictures/intake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qf::pictures {
namespace {

// Shows picked indices by path, else name, the same key sortIntake orders pictures by, so expected
// lists read in sort order.
std::vector<std::string> names(const std::vector<IntakeFile>& files, const std::vector<size_t>& picked) {
  std::vector<std::string> out;
  for (size_t i : picked) out.push_back(files[i].path.empty() ? files[i].name : files[i].path);
  return out;
}

TEST(Intake, SortsWhatWasDropped) {
  std::vector<IntakeFile> files = {
      {"img10.jpg", "trip/img10.jpg", "image/jpeg", 10},
      {".DS_Store", "trip/.DS_Store", "", 6},
      {"img2.jpg", "trip/img2.jpg", "image/jpeg", 20},
      {"Trip.pdf", "", "application/pdf", 30},
      {"scan", "", "image/png", 40},        // a picture by its media type
      {"old.zine", "", "", 50},
      {"notes.txt", "", "text/plain", 60},
      {"IMG1.HEIC", "trip/a/IMG1.HEIC", "", 70},
      {"beach.jpg", "", "image/jpeg", 80},  // already in Pictures
      {"beach.jpg", "", "image/jpeg", 81},  // same name, other size: a different photo
      {"doc", "", "application/pdf", 90},   // only .pdf names count as PDFs here
  };
  // The held other.jpg has the size of img10.jpg but another name, so it matches nothing; only the
  // 80-byte beach.jpg is taken out.
  auto sorted = sortIntake(files, {{"beach.jpg", 80}, {"other.jpg", 10}});
  EXPECT_EQ(names(files, sorted.hidden), (std::vector<std::string>{"trip/.DS_Store"}));
  EXPECT_EQ(names(files, sorted.already), (std::vector<std::string>{"beach.jpg"}));
  EXPECT_EQ(sorted.alreadyMessage, "1 photo is already in Pictures, skipped");
  EXPECT_EQ(names(files, sorted.projects), (std::vector<std::string>{"old.zine"}));
  // The folder a sorts before img, so the HEIC leads the trip files, and img2 precedes img10
  // because digits compare as numbers. The beach.jpg here is the 81-byte one.
  EXPECT_EQ(names(files, sorted.pictures),
            (std::vector<std::string>{"beach.jpg", "scan", "trip/a/IMG1.HEIC", "trip/img2.jpg", "trip/img10.jpg"}));
  EXPECT_EQ(names(files, sorted.pdfs), (std::vector<std::string>{"Trip.pdf"}));
  EXPECT_EQ(sorted.skipped, 2u);
  EXPECT_FALSE(sorted.nothingLeft);
}

TEST(Intake, HiddenPaths) {
  for (auto path : {".hidden.jpg", "trip/.thumbs/a.jpg", ".git/x.png", "a/b/.c"}) EXPECT_TRUE(hiddenPath(path)) << path;
  // A dot counts only at the start of a part, so one inside or at the end of a name hides nothing,
  // and neither does an empty path.
  for (auto path : {"trip/a.jpg", "a.b/c.jpg", "trip/x.jpg.", ""}) EXPECT_FALSE(hiddenPath(path)) << path;
}

TEST(Intake, AlreadyThereStopsWhenNothingIsLeft) {
  std::vector<IntakeFile> files = {{"a.jpg", "", "", 5}, {"b.jpg", "", "", 7}};
  auto sorted = sortIntake(files, {{"a.jpg", 5}, {"b.jpg", 7}});
  EXPECT_EQ(sorted.alreadyMessage, "2 photos are already in Pictures, skipped");
  EXPECT_TRUE(sorted.nothingLeft);
  // nothingLeft is tested before anything else, so even with a zine open the step stays stop and
  // the message empty; alreadyMessage carries the news instead.
  auto next = intakeNext(sorted, true, false);
  EXPECT_EQ(next.step, IntakeStep::stop);
  EXPECT_EQ(next.message, "");
  // With no zine open nothing is held, so nothing is already there.
  EXPECT_TRUE(sortIntake(files, {}).already.empty());
}

// Nothing is held and no name starts with a dot, so every file made here is left for the split by
// kind.
IntakeSort picturesAndPdfs(size_t pictures, size_t pdfs, size_t others = 0) {
  std::vector<IntakeFile> files;
  for (size_t i = 0; i < pictures; ++i) files.push_back({"p" + std::to_string(i) + ".jpg", "", "", i});
  for (size_t i = 0; i < pdfs; ++i) files.push_back({"d" + std::to_string(i) + ".pdf", "", "", i});
  for (size_t i = 0; i < others; ++i) files.push_back({"x" + std::to_string(i) + ".txt", "", "", i});
  return sortIntake(files, {});
}

TEST(Intake, WhatComesNext) {
  const std::string many =
      "Add all 151 photos to Pictures?\n\nThat many can make Quirefold slow. Tip: switch Pictures to “Match one "
      "style” to add only the photos that share one look.";
  // 150 and 151 straddle manyPictures, 2 and 3 the least that style matching takes, and a single
  // PDF is enough for it.
  struct Case {
    size_t pictures, pdfs, others;
    bool open, style;
    IntakeStep step;
    std::string text;
  } cases[] = {
      {150, 0, 0, true, false, IntakeStep::add, ""},
      {151, 0, 0, true, false, IntakeStep::ask, many},
      {151, 0, 0, true, true, IntakeStep::style, ""},  // style matching takes them without asking
      {2, 0, 0, true, true, IntakeStep::add, ""},
      {3, 0, 0, true, true, IntakeStep::style, ""},
      {0, 1, 0, true, true, IntakeStep::style, ""},
      {0, 0, 2, true, false, IntakeStep::stop, "No photos found there"},
      {4, 0, 0, false, false, IntakeStep::stop, "Start or open a zine first"},
  };
  for (const auto& c : cases) {
    auto next = intakeNext(picturesAndPdfs(c.pictures, c.pdfs, c.others), c.open, c.style);
    EXPECT_EQ(next.step, c.step) << c.pictures << " pictures, " << c.pdfs << " PDFs";
    // For steps other than ask this reads message, so the empty text in the add and style rows
    // also checks that nothing is said.
    EXPECT_EQ(next.step == IntakeStep::ask ? next.question : next.message, c.text) << c.pictures;
    if (next.step == IntakeStep::ask) {
      EXPECT_EQ(next.button, "Add all");
    }
  }
  // Only project files: they were opened, and there is nothing to say.
  auto onlyZines = sortIntake({{"a.zine", "", "", 1}, {"b.json", "", "", 2}}, {});
  // No zine is open here, yet onlyProjects holds back the request to start one.
  EXPECT_EQ(intakeNext(onlyZines, false, false).message, "");
}

TEST(Intake, Messages) {
  EXPECT_EQ(skippedMessage(0), "");
  EXPECT_EQ(skippedMessage(1), "1 file was skipped (not photos)");
  EXPECT_EQ(skippedMessage(3), "3 files were skipped (not photos)");
  EXPECT_FALSE(styleOpens(2));
  EXPECT_TRUE(styleOpens(3));
  EXPECT_EQ(styleFewMessage(1), "Need at least 3 photos to compare, so it was added as it is.");
  EXPECT_EQ(styleFewMessage(2), "Need at least 3 photos to compare, so they were added as they are.");
  EXPECT_EQ(couldNotRead("Beach.heic", "no image found in file"), "Could not read Beach.heic: no image found in file");
  EXPECT_EQ(addingText(0, 1), "Adding 1 photo…");
  EXPECT_EQ(addingText(3, 7), "Adding photos… 3 of 7");
}

TEST(Intake, AddRuns) {
  using K = FileKind;
  // Pictures 0 to 23 fill one run and 24 to 29 the next; 30 and 32 stand alone, 31 gives no run,
  // and 33 to 49 make the last 17.
  std::vector<K> kinds(50, K::picture);
  kinds[30] = K::pdf;
  kinds[31] = K::other;
  kinds[32] = K::heif;
  auto runs = addRuns(kinds);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].files.size(), 24u);  // a full run
  EXPECT_EQ(runs[1].files, (std::vector<size_t>{24, 25, 26, 27, 28, 29}));  // cut short by the PDF
  EXPECT_EQ(runs[2].kind, K::pdf);
  EXPECT_EQ(runs[3].kind, K::heif);      // the unreadable file in between is passed over
  EXPECT_EQ(runs[4].files.size(), 17u);
  EXPECT_EQ(runs[4].files.front(), 33u);
}

}  // namespace
}  // namespace qf::pictures
