// The views behind the photo library browser: trips and the photos near a
// found place. The page lists the library through the host and hands the
// photos over; these only compute.
#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/error.h"
#include "engine/geo/geocoder.h"
#include "engine/i18n/tx.h"
#include "engine/photos/trips.h"

namespace qf::api {

using nlohmann::json;

namespace {

// A missing, null or non-numeric coordinate means no place, not an error, so photos without a
// location are accepted.
std::optional<double> coordinate(const json& photo, const char* key) {
  const json& v = member(photo, key);
  if (!v.is_number()) return std::nullopt;
  return v.get<double>();
}

// The shots keep the order of the given list, with no sorting or removal, and one bad id or time
// refuses the whole call.
std::vector<photos::Shot> shotsArg(const json& args) {
  const json& list = arg(args, "photos");
  if (!list.is_array()) throw Error(tx("Argument {0} must be a list.", {"photos"}));
  std::vector<photos::Shot> shots;
  shots.reserve(list.size());
  for (const json& p : list) {
    photos::Shot s;
    s.id = stringArg(p, "id");
    s.t = numberArg(p, "t");
    s.day = static_cast<int>(indexArgOr(p, "day", 0));
    s.lat = coordinate(p, "lat");
    s.lon = coordinate(p, "lon");
    // Half a position is dropped, so lat and lon are either both set or both empty. nearView
    // relies on this when it tests only lat and then reads both.
    if (!s.lat || !s.lon) s.lat = s.lon = std::nullopt;
    shots.push_back(std::move(s));
  }
  return shots;
}

json tripsView(const json& args, const Engine::State&) {
  const std::vector<photos::Shot> shots = shotsArg(args);
  json out = json::array();
  // A trip names its photos and its cover by index into shots, so the vector must stay unchanged
  // until the ids are read out.
  for (const photos::Trip& trip : photos::findTrips(shots)) {
    json ids = json::array();
    for (size_t i : trip.shots) ids.push_back(shots[i].id);
    out.push_back({{"ids", std::move(ids)},
                   {"t0", trip.t0},
                   {"t1", trip.t1},
                   {"lat", trip.lat ? json(*trip.lat) : json(nullptr)},
                   {"lon", trip.lon ? json(*trip.lon) : json(nullptr)},
                   {"cover", shots[trip.cover].id}});
  }
  return out;
}

json nearView(const json& args, const Engine::State&) {
  const std::vector<photos::Shot> shots = shotsArg(args);
  const double lat = numberArg(args, "lat"), lon = numberArg(args, "lon"), r = numberArg(args, "r");
  json ids = json::array();
  // haversineKm gives kilometres and r is in metres: 0.4 km becomes 400 and is inside a radius of
  // 500. A photo exactly at r counts, and one without a place is left out.
  for (const photos::Shot& s : shots)
    if (s.lat && geo::haversineKm(*s.lat, *s.lon, lat, lon) * 1000 <= r) ids.push_back(s.id);
  return ids;
}

}  // namespace

void registerPhotosViews(Actions&, Views& views) {
  views["photos.trips"] = tripsView;
  views["photos.near"] = nearView;
}

}  // namespace qf::api
