// Measuring a batch several files at a time says and keeps exactly what
// measuring one at a time does.
#include "cli/match_style.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

namespace qf::cli {
namespace {

namespace fs = std::filesystem;

const fs::path photos = fs::path(QF_FIXTURE_DIR) / "photos";

TEST(MatchStyle, SeveralAtOnceSaysAndKeepsWhatOneAtATimeDoes) {
  // One shot under three names among files that cannot be compared, each
  // failing its own way, so the order of what is said shows.
  const std::vector<StyleCandidate> batch = {
      {photos / "orient-1.jpg", "a.jpg"},  {photos / "gone.jpg", "gone.jpg"},   {photos / "orient-1.jpg", "b.jpg"},
      {photos / "notes.jpg", "notes.jpg"}, {photos / "orient-1.jpg", "c.jpg"},  {photos / "truncated.jpg", "cut.jpg"},
      {photos / "empty.jpg", "empty.jpg"}, {photos / "bigendian.jpg", "d.jpg"},
  };
  auto measured = [&](unsigned threads) {
    native::ThreadPool pool(threads);
    std::ostringstream said;
    std::vector<size_t> kept = matchStyle(batch, pool, said);
    return std::pair{kept, said.str()};
  };
  const auto [oneKept, oneSaid] = measured(1);
  for (unsigned threads : {2u, 4u, 8u}) {
    const auto [kept, said] = measured(threads);
    EXPECT_EQ(kept, oneKept) << threads << " threads";
    EXPECT_EQ(said, oneSaid) << threads << " threads";
  }
  const size_t gone = oneSaid.find("Not compared gone.jpg: ");
  const size_t notes = oneSaid.find("Not compared notes.jpg: ");
  const size_t empty = oneSaid.find("Not compared empty.jpg: ");
  ASSERT_NE(gone, std::string::npos) << oneSaid;
  EXPECT_LT(gone, notes) << oneSaid;
  EXPECT_LT(notes, empty) << oneSaid;
  EXPECT_NE(oneSaid.find("Skipped b.jpg: similar shot\nSkipped c.jpg: similar shot\n"), std::string::npos) << oneSaid;
  ASSERT_FALSE(oneKept.empty());
  EXPECT_EQ(oneKept.front(), 0u);
}

}  // namespace
}  // namespace qf::cli
