#pragma once
// The native program's clock for camera dates: wall-clock readings in the
// system's time zone, summer time as it was on that day.
#include "engine/pictures/exif.h"

namespace qf::native {

long long localTimeMs(const pictures::WallClock& clock);

}  // namespace qf::native
