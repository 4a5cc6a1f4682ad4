/*
 * Provides one process-wide geocoder over a table linked into the program.
 */
#include "native/photos/offline_geocoder.h"

#include <cstdint>
#include <span>

// The table's length is the distance between these two symbols.
extern "C" const std::uint8_t qf_cities_pbf[];
extern "C" const std::uint8_t qf_cities_pbf_end[];

namespace qf::native {

const geo::Geocoder& offlineGeocoder() {
  static const geo::Geocoder geocoder(
      std::span<const std::uint8_t>(qf_cities_pbf, static_cast<size_t>(qf_cities_pbf_end - qf_cities_pbf)));
  return geocoder;
}

}  // namespace qf::native
