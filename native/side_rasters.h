#pragma once
// The rasters an export draws its sides on, used again from one side to the
// next: a fresh raster of an A4 side at 300 dpi costs its 35 MB again in page
// faults and the kernel's zeroing, a fifth of the side's drawing.
#include <mutex>
#include <vector>

#include "native/png.h"

namespace qf::native {

class SideRasters {
 public:
  // A raster of width × height cleared to transparent, as makeSurface makes
  // one; for any thread. One given back of another size is let go first, so
  // that no more are held than were in use at once.
  Surface take(int width, int height);
  // A raster taken here, free for the next side.
  void giveBack(Surface raster);

 private:
  std::mutex mutex_;
  std::vector<Surface> free_;
};

}  // namespace qf::native
