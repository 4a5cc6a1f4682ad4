/*
 * Answers both directions from one decoded town table: a position goes to the nearest point of a
 * tree, a name to a prefix index, and both give back an index into the same city list. The
 * constructor builds everything and the look-ups only read. The list must keep its order once the
 * indexes exist.
 */
#include "engine/geo/geocoder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/i18n/letter_fold.h"

namespace qf::geo {

double haversineKm(double lat1, double lon1, double lat2, double lon2) {
  const double rad = kPi / 180;
  const double dLat = (lat2 - lat1) * rad, dLon = (lon2 - lon1) * rad;
  const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can push a past 1 for opposite points, where asin would give NaN.
  return 12742 * std::asin(std::sqrt(std::min(1.0, a)));
}

double townRadius(std::uint32_t population) {
  // A town's built-up reach grows roughly with the square root of its people.
  return std::clamp(30.0 * std::sqrt(static_cast<double>(population)), 3000.0, 60000.0);
}

Geocoder::Geocoder(std::span<const std::uint8_t> citiesPbf) : cities_(readCities(citiesPbf)) {
  std::vector<Vec3> points;
  points.reserve(cities_.list.size());
  for (const City& c : cities_.list) points.push_back(unitVector(c.lat, c.lon));
  // Points go in list order, so the tree's answer is an index into the city list.
  tree_ = KdTree(points);
  std::vector<std::uint32_t> byPeople(cities_.list.size());
  std::iota(byPeople.begin(), byPeople.end(), 0);
  // The order of adding is how the index ranks its matches; a stable sort keeps towns of equal
  // population in file order.
  std::stable_sort(byPeople.begin(), byPeople.end(), [this](std::uint32_t a, std::uint32_t b) {
    return cities_.list[a].population > cities_.list[b].population;
  });
  for (std::uint32_t i : byPeople) {
    const City& c = cities_.list[i];
    const std::string_view name = cities_.name(c);
    names_.add(name, i);
    std::string_view alt = cities_.alt(c);
    while (!alt.empty()) {
      const size_t comma = alt.find(',');
      const std::string_view one = alt.substr(0, comma);
      // Another name that folds to the main one, as "Sao Paulo" does for "São Paulo", would only
      // file the same key twice.
      if (foldName(one) != foldName(name)) names_.add(one, i);
      if (comma == std::string_view::npos) break;
      alt.remove_prefix(comma + 1);
    }
  }
  names_.seal();
}

std::optional<Place> Geocoder::reverse(double lat, double lon) const {
  // NaN passes both range comparisons, so it needs the finite test.
  if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180) return std::nullopt;
  const auto i = tree_.nearest(unitVector(lat, lon));
  if (!i) return std::nullopt;
  const City& c = cities_.list[*i];
  // The tree gives its nearest town however far off it is, so the limit is applied here.
  if (haversineKm(lat, lon, c.lat, c.lon) > kNearestTownKm) return std::nullopt;
  Place p;
  p.town = std::string(cities_.name(c));
  p.country = cities_.country(c);
  p.name = p.town;
  return p;
}

std::vector<Found> Geocoder::find(std::string_view query, size_t limit) const {
  const size_t comma = query.find(',');
  const std::string_view name = query.substr(0, comma);
  std::string country;
  // Folding drops the blank after the comma, so ", US" becomes "us". A country of any other length
  // filters nothing: "Lisbon, Portugal" lists every Lisbon.
  if (comma != std::string_view::npos) country = foldName(query.substr(comma + 1));
  std::vector<Found> out;
  // Asking for more than kept leaves room for the towns the country drops.
  for (std::uint32_t i : names_.find(name, country.size() == 2 ? 2000 : limit)) {
    const City& c = cities_.list[i];
    const std::string code = cities_.country(c);
    if (country.size() == 2 && lowerCase(code) != country) continue;
    Found f;
    f.name = std::string(cities_.name(c)) + (code.empty() ? "" : ", " + code);
    f.lat = c.lat;
    f.lon = c.lon;
    f.r = townRadius(c.population);
    out.push_back(std::move(f));
    if (out.size() >= limit) break;
  }
  return out;
}

size_t Geocoder::bytes() const {
  // Counts capacity, which is what the buffers really hold.
  return cities_.list.capacity() * sizeof(City) + cities_.text.capacity() + tree_.bytes() + names_.bytes();
}

}  // namespace qf::geo
