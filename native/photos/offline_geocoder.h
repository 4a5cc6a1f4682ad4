#pragma once
// The one geocoder of the process, over the town table built into the program.
#include "engine/geo/geocoder.h"

namespace qf::native {

// Built on first use (about a second) and kept; safe from any thread.
const geo::Geocoder& offlineGeocoder();

}  // namespace qf::native
