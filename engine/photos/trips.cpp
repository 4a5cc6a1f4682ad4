/*
 * Groups photos into days, guesses a home from where those days lie, and cuts the days spent away
 * from it into trips. daysOf gives time-ordered days with a median position, homeOf picks the most
 * frequent position cell, and findTrips walks the days once with a running trip that a day can
 * extend, end or replace. Trips hold indexes into the caller's shot list, so a result has meaning
 * only together with that same list.
 */
#include "engine/photos/trips.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/geo/geocoder.h"

namespace qf::photos {
namespace {

// Day limits compare the first shots of neighbouring days that have photos. A day without a
// position joins over at most 2 days; an away day splits off beyond 2.5.
constexpr double kAwayKm = 50, kJumpKm = 800, kJoinDays = 2, kSplitDays = 2.5;
constexpr double kDayMs = 86400000;

// One calendar day: t is its earliest shot time, shots are indexes sorted by time, and lat and lon
// stay empty when no shot has a position.
struct Day {
  int key = 0;
  double t = 0;
  std::vector<size_t> shots;
  std::optional<double> lat, lon;
};

std::vector<Day> daysOf(const std::vector<Shot>& shots) {
  std::map<int, Day> byKey;
  for (size_t i = 0; i < shots.size(); ++i) {
    Day& d = byKey[shots[i].day];
    if (d.shots.empty() || shots[i].t < d.t) d.t = shots[i].t;
    d.key = shots[i].day;
    d.shots.push_back(i);
  }
  std::vector<Day> days;
  for (auto& [key, d] : byKey) {
    std::stable_sort(d.shots.begin(), d.shots.end(), [&](size_t a, size_t b) { return shots[a].t < shots[b].t; });
    std::vector<double> lats, lons;
    for (size_t i : d.shots)
      if (shots[i].lat && shots[i].lon) {
        lats.push_back(*shots[i].lat);
        lons.push_back(*shots[i].lon);
      }
    if (!lats.empty()) {
      // Separate medians keep one stray position from dragging the day's place along. The check
      // above is needed because median cannot take an empty list.
      d.lat = median(lats);
      d.lon = median(lons);
    }
    days.push_back(std::move(d));
  }
  std::stable_sort(days.begin(), days.end(), [](const Day& a, const Day& b) { return a.t < b.t; });
  return days;
}

// Counts days, not photos, per cell of a tenth of a degree; a tie goes to the cell whose first day
// came earliest. A day at 38.72, -9.14 falls in cell 387, -91, and home would then be 38.7, -9.1,
// the rounded point.
std::optional<std::pair<double, double>> homeOf(const std::vector<Day>& days) {
  struct Cell {
    int count = 0;
    size_t first = 0;
    double lat = 0, lon = 0;
  };
  std::map<std::pair<long, long>, Cell> cells;
  for (size_t i = 0; i < days.size(); ++i) {
    if (!days[i].lat) continue;
    const double la = std::round(*days[i].lat * 10) / 10, lo = std::round(*days[i].lon * 10) / 10;
    auto key = std::make_pair(std::lround(la * 10), std::lround(lo * 10));
    auto [it, fresh] = cells.try_emplace(key);
    if (fresh) it->second = {0, i, la, lo};
    ++it->second.count;
  }
  const Cell* best = nullptr;
  for (const auto& [key, c] : cells)
    if (!best || c.count > best->count || (c.count == best->count && c.first < best->first)) best = &c;
  if (!best) return std::nullopt;
  return std::make_pair(best->lat, best->lon);
}

}  // namespace

// Sorts its own copy and needs at least one value: for 3, 1, 2, 4 index 2 of the sorted list gives
// 3.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::vector<Trip> findTrips(const std::vector<Shot>& shots) {
  const std::vector<Day> days = daysOf(shots);
  const auto home = homeOf(days);
  std::vector<Trip> trips;
  // Points into trips, so it is set again after each emplace_back, which may move the elements.
  Trip* current = nullptr;
  // The running trip's first away day, for the jump test only.
  bool placed = false;
  double placeLat = 0, placeLon = 0;
  const Day* previous = nullptr;
  for (const Day& d : days) {
    std::optional<bool> away;
    if (d.lat && home) away = geo::haversineKm(d.lat.value(), d.lon.value(), home->first, home->second) > kAwayKm;
    else if (d.lat) away = false;
    const double gap = previous ? (d.t - previous->t) / kDayMs : 99;
    previous = &d;
    // An empty away does not equal false, so the first test catches only days known to be near
    // home; the second lets an unplaced day continue a running trip but never start one.
    if (away == false || (!away && (!current || gap > kJoinDays))) {
      current = nullptr;
      continue;
    }
    // Measured from the trip's first placed day and not from the day before, so slow travel adds
    // up until it passes the limit.
    const bool jump = away == true && current && placed &&
                      geo::haversineKm(d.lat.value(), d.lon.value(), placeLat, placeLon) > kJumpKm;
    if (!current || gap > kSplitDays || jump) {
      trips.emplace_back();
      current = &trips.back();
      placed = false;
    }
    current->shots.insert(current->shots.end(), d.shots.begin(), d.shots.end());
    if (away == true && !placed) {
      placed = true;
      placeLat = *d.lat;
      placeLon = *d.lon;
    }
  }
  std::vector<Trip> kept;
  for (Trip& trip : trips) {
    if (trip.shots.size() < 3) continue;
    trip.t0 = shots[trip.shots.front()].t;
    trip.t1 = shots[trip.shots.back()].t;
    trip.cover = trip.shots[trip.shots.size() / 2];
    std::vector<size_t> located;
    for (size_t i : trip.shots)
      if (shots[i].lat && shots[i].lon) located.push_back(i);
    if (!located.empty()) {
      const Shot& mid = shots[located[located.size() / 2]];
      trip.lat = mid.lat;
      trip.lon = mid.lon;
    }
    kept.push_back(std::move(trip));
  }
  // Trips were built oldest first.
  std::reverse(kept.begin(), kept.end());
  return kept;
}

}  // namespace qf::photos
