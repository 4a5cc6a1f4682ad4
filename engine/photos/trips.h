#pragma once
// Trips among the user's photos: runs of days spent far from home, home
// being where most days' photos were taken. The shell hands each photo's
// local calendar day over, since the engine knows no time zone.
#include <optional>
#include <string>
#include <vector>

namespace qf::photos {

struct Shot {
  std::string id;
  double t = 0;                   // ms since 1970
  std::optional<double> lat, lon;  // both or neither
  int day = 0;                    // local calendar day, year × 10000 + month × 100 + day
};

struct Trip {
  std::vector<size_t> shots;  // indexes into the list given, in time order
  double t0 = 0, t1 = 0;
  std::optional<double> lat, lon;
  size_t cover = 0;  // index into the list given
};

// The upper middle of the sorted values.
double median(std::vector<double> values);

// Trips of at least three photos, newest first.
std::vector<Trip> findTrips(const std::vector<Shot>& shots);

}  // namespace qf::photos
