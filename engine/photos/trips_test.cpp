/*
 * Checks trip finding on made-up photos from a single month, held in one global list that shoot
 * appends to. The fixture empties the list and adds six home days of two photos each, so a test's
 * own photos start at index 12 unless it clears the list again. tripDays reduces trips to days of
 * the month, which keeps the expected values short and shows both order and grouping.
 */
#include "engine/photos/trips.h"

#include <gtest/gtest.h>

namespace qf::photos {
namespace {

constexpr double kDay = 86400000, kHour = 3600000;
// 1 May 2026, 00:00 UTC; days are counted in UTC here.
constexpr double kMay1 = 1777593600000;

struct Spot {
  double lat, lon;
};
constexpr Spot kHome{48.85, 2.35}, kLisbon{38.72, -9.14}, kRome{41.9, 12.5}, kOslo{59.91, 10.75};

std::vector<Shot> shots;

void shoot(int mayDay, int count, std::optional<Spot> at, double hour = 10) {
  for (int i = 0; i < count; ++i) {
    Shot s;
    s.id = "p" + std::to_string(shots.size());
    s.t = kMay1 + (mayDay - 1) * kDay + hour * kHour + i * 60000;
    if (at) {
      s.lat = at->lat;
      s.lon = at->lon;
    }
    s.day = 20260500 + mayDay;
    shots.push_back(s);
  }
}

// Photos of one day follow each other in a trip, so comparing with the last entry is enough to
// list a day once; 20260509 % 100 gives 9.
std::vector<std::vector<int>> tripDays(const std::vector<Trip>& trips) {
  std::vector<std::vector<int>> out;
  for (const Trip& t : trips) {
    std::vector<int> days;
    for (size_t i : t.shots)
      if (days.empty() || days.back() != shots[i].day % 100) days.push_back(shots[i].day % 100);
    out.push_back(days);
  }
  return out;
}

class Trips : public ::testing::Test {
 protected:
  void SetUp() override {
    shots.clear();
    for (int d : {20, 21, 22, 23, 24, 25}) shoot(d, 2, kHome);  // home is where most days were
  }
};

TEST_F(Trips, GapsOfTwoDaysJoinAndLongerOnesSplit) {
  // From day 3 to 5 is a gap of 2 days, under 2.5, so they join; from 5 to 9 is 4 and splits. Six
  // home days still outnumber the five in Lisbon.
  for (int d : {1, 2, 3, 5}) shoot(d, 1, kLisbon);
  shoot(9, 3, kLisbon);
  EXPECT_EQ(tripDays(findTrips(shots)), (std::vector<std::vector<int>>{{9}, {1, 2, 3, 5}}));
}

TEST_F(Trips, AJumpOfMoreThan800KmStartsANewTripTheNextDay) {
  shoot(1, 3, kLisbon);
  shoot(2, 3, kOslo);
  EXPECT_EQ(tripDays(findTrips(shots)), (std::vector<std::vector<int>>{{2}, {1}}));
}

TEST_F(Trips, ShortRunsAreNoTripAndDaysWithoutPlaceJoinARunningOne) {
  shoot(1, 2, kLisbon);
  EXPECT_TRUE(findTrips(shots).empty());
  // The unplaced photos come one day later and bring the run from two photos to four, enough for a
  // trip.
  shoot(2, 2, std::nullopt);
  const auto trips = findTrips(shots);
  ASSERT_EQ(trips.size(), 1u);
  EXPECT_EQ(trips[0].shots.size(), 4u);
  EXPECT_EQ(trips[0].t0, shots[12].t);
  EXPECT_EQ(trips[0].t1, shots[15].t);
  EXPECT_EQ(*trips[0].lat, kLisbon.lat);
  // The trip holds photos 12 to 15, and 4 / 2 picks the third.
  EXPECT_EQ(trips[0].cover, 14u);
}

TEST_F(Trips, ThePositionIsTheMiddleLocatedPhotoAndNoHomeMeansNoTrip) {
  shoot(3, 1, kRome);
  shoot(3, 3, std::nullopt, 12);
  // Photos 12 and 16 are the placed ones, and 2 / 2 picks the second of them for the position. The
  // cover is the middle of all five, 12 to 16.
  shoot(4, 1, Spot{41.95, 12.55});
  const auto trips = findTrips(shots);
  ASSERT_EQ(trips.size(), 1u);
  EXPECT_EQ(trips[0].shots.size(), 5u);
  EXPECT_EQ(*trips[0].lat, 41.95);
  EXPECT_EQ(trips[0].cover, 14u);
  shots.clear();
  // With no position at all there is no home, and an unplaced day cannot start a trip.
  shoot(1, 3, std::nullopt);
  EXPECT_TRUE(findTrips(shots).empty());
}

TEST_F(Trips, EqualCountsMakeTheEarliestCellHome) {
  shots.clear();
  shoot(1, 3, kRome);
  // Both places get two days, so the tie rule decides; the Rome day between them then parts the
  // Paris days into two trips.
  shoot(2, 3, kHome);
  shoot(3, 3, kRome);
  shoot(4, 3, kHome);
  // Rome came first, so Paris is away.
  EXPECT_EQ(tripDays(findTrips(shots)), (std::vector<std::vector<int>>{{4}, {2}}));
  EXPECT_EQ(median({3, 1, 2, 4}), 3);
}

}  // namespace
}  // namespace qf::photos
