#pragma once
// Place names from positions and positions from place names, answered from
// the offline town table alone: nothing leaves the machine.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geo/cities.h"
#include "engine/geo/kd_tree.h"
#include "engine/geo/prefix_index.h"

namespace qf::geo {

struct Place {
  std::string name, area, town, region, country;
};

struct Found {
  std::string name;
  double lat = 0, lon = 0;
  double r = 0;  // metres
};

// Farther than this from every town is open sea or wilderness: no name.
inline constexpr double kNearestTownKm = 80;

class Geocoder {
 public:
  // Reads the table and builds both indexes; the towns are filed by their
  // population, largest first, so a common name finds the largest town.
  explicit Geocoder(std::span<const std::uint8_t> citiesPbf);

  // None for a position off the globe or out of every town's reach.
  std::optional<Place> reverse(double lat, double lon) const;
  // The towns whose name (or another name) begins with the text before the
  // first comma; a two-letter code after it keeps that country's only.
  std::vector<Found> find(std::string_view query, size_t limit = 10) const;

  size_t towns() const { return cities_.list.size(); }
  size_t bytes() const;

 private:
  Cities cities_;
  KdTree tree_;
  PrefixIndex names_;
};

// Great-circle distance in km on a sphere of diameter 12,742 km.
double haversineKm(double lat1, double lon1, double lat2, double lon2);

// How far a town of this many people reaches, in metres (at least 3000).
double townRadius(std::uint32_t population);

}  // namespace qf::geo
