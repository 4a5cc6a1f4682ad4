// The photo library against its references, measured in the same run:
// indexing 2,000 24-megapixel JPEGs (first build, then with nothing changed)
// against reading their camera data with exiv2 alone; reverse place
// look-ups per second and the memory of the loaded town table. Thumbnails
// are measured as the page gets them, over HTTP: bench/thumbnails_serve.mjs.
//
// The photos are made once and kept in $XDG_CACHE_HOME/quirefold-bench/photos.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "native/photos/offline_geocoder.h"
#include "native/photos/photo_fixture.h"
#include "native/photos/photo_index.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;
using namespace qf;

namespace {

// Stays within four digits so that the p%04d.jpg names keep one width. The finished folder records
// no count, so after raising this number the folder must be deleted before the extra photos are
// made.
constexpr int kPhotos = 2000;

// One 6000 × 4000 photo encoded once, copied, each copy given its own date and place.
const fs::path& photoFolder() {
  // Runs once per process, on the first call, and later calls return the stored path.
  static const fs::path folder = [] {
    const fs::path dir = fs::path(g_get_user_cache_dir()) / "quirefold-bench" / "photos";
    const fs::path done = dir / ".complete";
    // The marker is written after the last photo, so a run cut short leaves none and the next run
    // makes everything again.
    if (fs::exists(done)) return dir;
    fs::create_directories(dir);
    const fs::path first = dir / "p0000.jpg";
    native::writeFixturePhoto(first.string(), {6000, 4000, "", std::nullopt, std::nullopt, 0, 0x4477aa});
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    // A fixed seed gives the same places each time the folder is made.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> lat(36, 60), lon(-10, 25);
    for (int i = 0; i < kPhotos; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "p%04d.jpg", i);
      const fs::path p = dir / name;
      // Photo 0 is the source and cannot be copied onto itself. It is already tagged when the
      // others are copied, so each copy starts with its date and place and has both replaced
      // below.
      if (i > 0) fs::copy_file(first, p, fs::copy_options::overwrite_existing);
      auto image = Exiv2::ImageFactory::open(p.string(), false);
      image->readMetadata();
      char taken[32];
      // Photo 13 gets 2025:02:14. Days stop at 28, so every month has them, and a date comes back
      // after 84 photos.
      std::snprintf(taken, sizeof taken, "2025:%02d:%02d 12:00:00", 1 + i % 12, 1 + i % 28);
      image->exifData()["Exif.Photo.DateTimeOriginal"] = std::string(taken);
      image->exifData()["Exif.GPSInfo.GPSLatitudeRef"] = "N";
      // Sets the value's type first, so that setValue parses the text as unsigned rationals.
      image->exifData()["Exif.GPSInfo.GPSLatitude"] = Exiv2::URationalValue();
      // Thousandths of a degree, with minutes and seconds zero: 48.8567 becomes 48856/1000 0/1
      // 0/1.
      image->exifData()["Exif.GPSInfo.GPSLatitude"].setValue(std::to_string(static_cast<int>(lat(rng) * 1000)) + "/1000 0/1 0/1");
      image->exifData()["Exif.GPSInfo.GPSLongitudeRef"] = "E";
      image->exifData()["Exif.GPSInfo.GPSLongitude"] = Exiv2::URationalValue();
      // The rational is unsigned and the reference is always E, so -4.2 is stored as 4.2 east.
      image->exifData()["Exif.GPSInfo.GPSLongitude"].setValue(std::to_string(static_cast<int>(std::abs(lon(rng)) * 1000)) + "/1000 0/1 0/1");
      image->writeMetadata();
    }
    std::ofstream(done) << "made\n";
    return dir;
  }();
  return folder;
}

// Needs n no larger than kPhotos, since the names are built without checking the files. The first
// call may make the whole folder.
std::vector<std::string> photoPaths(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%04d.jpg", i);
    out.push_back((photoFolder() / name).string());
  }
  return out;
}

// The process id keeps runs at the same time apart, and what keeps benchmarks within a run apart.
// The caller removes the folder.
fs::path scratch(const char* what) {
  const fs::path p = fs::temp_directory_path() / ("qf-photos-bench-" + std::to_string(getpid()) + "-" + what);
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

void BM_IndexFirstBuild(benchmark::State& state) {
  const std::vector<std::string> roots{fs::canonical(photoFolder()).string()};
  for (auto _ : state) {
    // An empty database for each pass, or a second pass would find the photos already indexed.
    const fs::path db = scratch("first");
    native::PhotoIndex index((db / "photos.sqlite").string());
    const auto s = index.update(roots, native::utcMs);
    benchmark::DoNotOptimize(s.photos);
    state.counters["photos"] = static_cast<double>(s.photos);
    fs::remove_all(db);
  }
}
BENCHMARK(BM_IndexFirstBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IndexNothingChanged(benchmark::State& state) {
  const std::vector<std::string> roots{fs::canonical(photoFolder()).string()};
  const fs::path db = scratch("again");
  native::PhotoIndex index((db / "photos.sqlite").string());
  // Fills the database before timing starts, so the loop measures only updates over unchanged
  // files.
  index.update(roots, native::utcMs);
  for (auto _ : state) benchmark::DoNotOptimize(index.update(roots, native::utcMs).read);
  fs::remove_all(db);
}
BENCHMARK(BM_IndexNothingChanged)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: exiv2 reading every file's camera data, nothing else.
void BM_Exiv2Alone(benchmark::State& state) {
  const auto paths = photoPaths(kPhotos);
  // Set here too, because photoFolder does not reach its own call when the photos already exist.
  Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
  for (auto _ : state) {
    size_t tags = 0;
    for (const auto& p : paths) {
      auto image = Exiv2::ImageFactory::open(p, false);
      image->readMetadata();
      tags += image->exifData().count();
    }
    benchmark::DoNotOptimize(tags);
  }
}
BENCHMARK(BM_Exiv2Alone)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReverseLookups(benchmark::State& state) {
  const auto& g = native::offlineGeocoder();
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> lat(-60, 70), lon(-180, 180);
  std::vector<std::pair<double, double>> points;
  // Drawn beforehand to keep the random generator out of the timing; the loop starts over after
  // the last point.
  for (int i = 0; i < 100000; ++i) points.emplace_back(lat(rng), lon(rng));
  size_t i = 0, named = 0;
  for (auto _ : state) {
    const auto& p = points[i++ % points.size()];
    named += g.reverse(p.first, p.second).has_value();
  }
  benchmark::DoNotOptimize(named);
  // kIsRate divides the count by the measured time: 500,000 look-ups in half a second show as
  // 1,000,000.
  state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["table MB"] = static_cast<double>(g.bytes()) / (1 << 20);
  state.counters["towns"] = static_cast<double>(g.towns());
}
BENCHMARK(BM_ReverseLookups);

}  // namespace
