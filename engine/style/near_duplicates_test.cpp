/*
 * Tests near-duplicate detection and look grouping on synthetic pictures and hand-made vectors.
 * scene places blobs from a seed, shot renders them through a movable camera, and measure turns
 * the pixels into the Measured record the code under test takes. The rule's thresholds are checked
 * separately with plain numbers, so those cases do not depend on rendering.
 */
#include "engine/style/near_duplicates.h"

#include <cmath>
#include <cstdint>
#include <numeric>
#include <set>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/style/look_groups.h"

namespace qf::style {
namespace {

// A scene of soft coloured blobs, seen through a camera that may move
// (shift, as a share of the width), turn (degrees) and expose differently.
struct Blob {
  double x, y, r, R, G, B;
};

// The same seed yields the same scene: unsigned arithmetic wraps by definition, and the braced
// initialiser evaluates its next() calls from left to right.
std::vector<Blob> scene(unsigned seed) {
  std::vector<Blob> blobs;
  unsigned s = seed;
  auto next = [&] {
    s = s * 1664525u + 1013904223u;
    // The upper 24 bits divided by 2^24 give a value from 0 up to but not including 1.
    return (s >> 8) / double(1 << 24);
  };
  for (int i = 0; i < 14; ++i)
    blobs.push_back({next(), next(), 0.05 + 0.15 * next(), 255 * next(), 255 * next(), 255 * next()});
  return blobs;
}

// Positions are in units of the picture width on both axes, so a turn does not stretch the scene.
// At 192 × 128 the view is centred on (0.5, 0.333), and a shift of 0.03 moves it by 5.76 pixels.
std::vector<std::uint8_t> shot(const std::vector<Blob>& blobs, int w, int h, double shift, double turn, double exposure) {
  std::vector<std::uint8_t> px(size_t(w) * size_t(h) * 4);
  const double t = turn * M_PI / 180, c = std::cos(t), s = std::sin(t);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The camera's pixel back to the scene: about the middle, then moved.
      double u = (x - w / 2.0) / w, v = (y - h / 2.0) / w;
      double sx = 0.5 + c * u - s * v + shift, sy = 0.5 * h / w + s * u + c * v;
      double rgb[3] = {40, 40, 50};
      for (const Blob& b : blobs) {
        double k = std::exp(-((sx - b.x) * (sx - b.x) + (sy - b.y) * (sy - b.y)) / (b.r * b.r));
        rgb[0] += k * b.R, rgb[1] += k * b.G, rgb[2] += k * b.B;
      }
      std::uint8_t* p = px.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
      // Exposure can push a channel past 255; without the clamp the cast to a byte would not
      // saturate.
      for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(std::clamp(rgb[i] * exposure, 0.0, 255.0));
      p[3] = 255;
    }
  return px;
}

Measured measure(const std::vector<std::uint8_t>& px, int w, int h, double time) {
  return {lookVector(lookFeatures(px, w, h)), fingerprints(px, w, h), time};
}

// The photos are 3 seconds apart, at most 9 in all, so every pair meets the time condition. The
// photo of the other scene must therefore be told apart by its look or its pattern.
TEST(NearDuplicates, TheSameShotMovedTurnedOrExposedIsOneCluster) {
  const int w = 192, h = 128;
  const auto there = scene(7), elsewhere = scene(99);
  std::vector<Measured> photos = {
      measure(shot(there, w, h, 0, 0, 1), w, h, 1000000),
      measure(shot(there, w, h, 0.03, 2, 1), w, h, 1003000),
      measure(shot(there, w, h, 0, 0, 1.25), w, h, 1006000),
      measure(shot(elsewhere, w, h, 0, 0, 1), w, h, 1009000),
  };
  const double e = lookRadius(0.5);
  PairScores scores;
  for (auto [i, j, same] : {std::tuple{0, 1, true}, std::tuple{0, 2, true}, std::tuple{1, 2, true},
                            std::tuple{0, 3, false}, std::tuple{1, 3, false}, std::tuple{2, 3, false}})
    EXPECT_EQ(nearDuplicate(photos, i, j, e, scores), same) << i << "–" << j;
  // Each pair compared once, whichever way round it is asked.
  size_t computed = scores.computed();
  // The swapped pair (1, 0) must find the entry stored for (0, 1), leaving the count unchanged.
  nearDuplicate(photos, 1, 0, e, scores);
  EXPECT_EQ(scores.computed(), computed);
  // The same scene in portrait is never the same shot.
  const auto tall = shot(there, h, w, 0, 0, 1);
  // Aspects 1.5 and 0.667 differ by ln 2.25 = 0.81, over the limit of 0.15, so similarity returns
  // exactly 0 without correlating.
  EXPECT_EQ(similarity(photos[0].prints, fingerprints(tall, h, w)), 0);
}

// r = 0.65 at 0.85 e passes at 8 seconds but not at 12. r = 0.78 needs no time at 0.55 e, yet
// fails at 0.65 e when 12 seconds apart. The last two cases fail on look distance (0.95 e) and on
// r (0.55) although the times are close.
TEST(NearDuplicates, TimeDecidesBetweenTheTwoThresholds) {
  struct Case {
    double secondsApart, r, apart;  // apart: look distance as a share of e
    bool dup;
  };
  const double e = lookRadius(0.5), t = 1700000000000;
  for (const Case& c : {Case{8, 0.65, 0.85, true}, Case{12, 0.65, 0.85, false}, Case{12, 0.78, 0.55, true},
                        Case{12, 0.78, 0.65, false}, Case{2, 0.99, 0.95, false}, Case{8, 0.55, 0.1, false}})
    EXPECT_EQ(nearDuplicateRule(c.apart * e, c.r, t, t + c.secondsApart * 1000, e), c.dup)
        << c.secondsApart << " s, r " << c.r << ", " << c.apart << " e";
  // Without camera times only the strict threshold counts.
  EXPECT_FALSE(nearDuplicateRule(0.5 * e, 0.7, 0, 0, e));
}

TEST(LookGroups, GroupsDoNotDependOnTheBatchOrder) {
  // Three looks of four photos each, and two loners.
  std::vector<LookVector> v;
  for (int g = 0; g < 3; ++g)
    for (int k = 0; k < 4; ++k) {
      LookVector x{};
      x[size_t(g)] = 10;
      x[5] = 0.3 * k;
      v.push_back(x);
    }
  LookVector far1{}, far2{};
  far1[7] = 30;
  far2[8] = -30;
  v.push_back(far1);
  v.push_back(far2);
  // Translates members back to the original indices through id and drops group and member order,
  // so two runs can be compared as sets.
  auto sets = [](const std::vector<LookGroup>& groups, const std::vector<int>& id) {
    std::set<std::set<int>> out;
    for (const LookGroup& g : groups) {
      std::set<int> s;
      for (int m : g.members) s.insert(id[size_t(m)]);
      out.insert(s);
    }
    return out;
  };
  std::vector<int> id(v.size());
  std::iota(id.begin(), id.end(), 0);
  auto expected = sets(lookGroups(v, lookRadius(0.5)), id);
  EXPECT_EQ(expected, (std::set<std::set<int>>{{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}}));
  // order[p] is the original index of the photo at shuffled position p, which is why it also
  // serves as the id map below.
  std::vector<int> order = {13, 5, 0, 11, 2, 7, 9, 12, 1, 4, 10, 3, 8, 6};
  std::vector<LookVector> shuffled;
  for (int i : order) shuffled.push_back(v[size_t(i)]);
  EXPECT_EQ(sets(lookGroups(shuffled, lookRadius(0.5)), order), expected);
}

TEST(LookGroups, IdenticalPhotosKeepOnlyTheFirstWhenSkippingDuplicates) {
  const int w = 96, h = 64;
  const auto px = shot(scene(3), w, h, 0, 0, 1);
  // Time 0 means unknown, so these copies must match through the strict threshold. Three is also
  // the smallest batch that can form a group.
  std::vector<Measured> photos(3, measure(px, w, h, 0));
  std::vector<LookVector> v;
  for (const Measured& m : photos) v.push_back(m.vector);
  const double e = lookRadius(0.5);
  std::vector<LookGroup> groups = lookGroups(v, e);
  ASSERT_EQ(groups.size(), 1u);
  PairScores scores;
  Choice c = pickFromGroup(photos, {1, 1, 1}, groups[0], e, true, 0, scores);
  // With equal sharpness the stable sort keeps index order, so photo 0 is kept first and the other
  // two are found similar to it.
  EXPECT_EQ(c.chosen, std::vector<int>{0});
  EXPECT_EQ(c.similar, (std::vector<int>{1, 2}));
  EXPECT_EQ(pickFromGroup(photos, {1, 1, 1}, groups[0], e, false, 2, scores).chosen.size(), 2u);
  EXPECT_DOUBLE_EQ(lookRadius(1), 2.6);
  EXPECT_DOUBLE_EQ(lookRadius(0), 5.2);
}

}  // namespace
}  // namespace qf::style
