#pragma once
// For the golden-image tests: a drawn surface against a picture a person has
// looked at, in QF_GOLDEN_DIR. QF_UPDATE_GOLDEN=1 writes the pictures anew
// instead of comparing (and the test is skipped).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "native/png.h"

namespace qf::native {

// On a mismatch the drawn picture and a picture of the differences are left
// in the test's temporary folder, named after the golden file.
inline void expectGolden(cairo_surface_t* drawn, const std::string& file, int tolerance, double maxShare) {
  const std::string golden = std::string(QF_GOLDEN_DIR) + "/" + file;
  const char* update = std::getenv("QF_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    writePng(drawn, golden);
    GTEST_SKIP() << "wrote " << golden;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << golden << " is missing; run with QF_UPDATE_GOLDEN=1";
  Surface want = readPng(golden);
  const ImageDiff d = compareImages(drawn, want.get(), tolerance);
  if (!d.sameSize || d.share > maxShare) {
    const std::string stem = std::filesystem::path(file).stem().string();
    const std::string actual = ::testing::TempDir() + stem + "-actual.png";
    writePng(drawn, actual);
    if (Surface diff = diffImage(drawn, want.get(), tolerance))
      writePng(diff.get(), ::testing::TempDir() + stem + "-diff.png");
    ADD_FAILURE() << file << ": " << d.differing << " of " << d.total << " pixels differ (max delta " << d.maxDelta
                  << "); drawn picture in " << actual;
  }
}

}  // namespace qf::native
