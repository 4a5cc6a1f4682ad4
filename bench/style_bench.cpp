// Match one style, natively. Measuring: 200 photos of 24 MP (6000 × 4000
// JPEGs; the files of the folder named by $QF_STYLE_PHOTOS, as the page's
// benchmark makes them, else four scenes in turn, whose repeats make the
// grouping compare many near-duplicates) measured and grouped as `quirefold
// add --match-style` does, four files at a time on the worker pool; the
// reads and decodes alone, done the same way, are the reference, so the
// counter decodeShare says how much of it is decoding. Near-duplicates: 1,000 measured photos compared pair by pair as
// the window does (the look gate, then 16 × 16, then 32 × 32, scores
// cached), against the all-pairs 32 × 32 comparison alone, timed on a sample
// of pairs and counted for all.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/match_style.h"
#include "cli/temp_folder.h"
#include "engine/style/look_batch.h"
#include "native/files/read_file.h"
#include "native/image_decode.h"
#include "native/jpeg_encode.h"
#include "native/look_copy.h"
#include "native/png.h"
#include "native/threads/in_order.h"
#include "native/threads/thread_pool.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::vector<std::uint8_t>>& photos24mp() {
  static const std::vector<std::vector<std::uint8_t>> files = [] {
    std::vector<std::vector<std::uint8_t>> out;
    for (int k = 0; k < 4; ++k) {
      qf::native::Surface s = qf::native::makeSurface(6000, 4000);
      cairo_t* cr = cairo_create(s.get());
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 6000, 4000);
      cairo_pattern_add_color_stop_rgb(g, 0, 0.2 + 0.2 * k, 0.3, 0.5);
      cairo_pattern_add_color_stop_rgb(g, 1, 0.9, 0.6 - 0.1 * k, 0.2);
      cairo_set_source(cr, g);
      cairo_paint(cr);
      for (int b = 0; b < 40; ++b) {
        cairo_set_source_rgba(cr, (b * 37 % 100) / 100.0, (b * 53 % 100) / 100.0, (k * 29 % 100) / 100.0, 0.6);
        cairo_arc(cr, (b * 911 + k * 300) % 6000, (b * 577 + k * 200) % 4000, 80 + b * 9, 0, 2 * M_PI);
        cairo_fill(cr);
      }
      cairo_pattern_destroy(g);
      cairo_destroy(cr);
      out.push_back(qf::native::encodeJpeg(s.get(), 90));
    }
    return out;
  }();
  return files;
}

constexpr size_t kPhotos = 200;
constexpr size_t kAtOnce = 4;  // as the command line and the window measure

// The batch: the folder's files in name order, else 200 names over the four
// scenes written to a temporary folder.
std::vector<qf::cli::StyleCandidate> batch(const qf::cli::TempFolder& temp) {
  std::vector<qf::cli::StyleCandidate> out;
  if (const char* dir = std::getenv("QF_STYLE_PHOTOS")) {
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.is_regular_file()) out.push_back({e.path(), e.path().filename().string()});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
  }
  const auto& files = photos24mp();
  for (size_t k = 0; k < files.size(); ++k) {
    std::ofstream(temp.path / ("scene" + std::to_string(k) + ".jpg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(files[k].data()), static_cast<std::streamsize>(files[k].size()));
  }
  for (size_t i = 0; i < kPhotos; ++i)
    out.push_back({temp.path / ("scene" + std::to_string(i % files.size()) + ".jpg"), "IMG_" + std::to_string(i)});
  return out;
}

// The reference: the same reads and decodes alone, as lookCopy makes them.
double decodeAlone(const std::vector<qf::cli::StyleCandidate>& files, qf::native::ThreadPool& pool) {
  const auto t0 = Clock::now();
  qf::native::inOrder(
      files.size(), kAtOnce,
      [&](size_t i) {
        return pool.submit([file = files[i].file] {
          std::vector<std::uint8_t> bytes;
          qf::files::readFile(file.string(), bytes);
          qf::native::Surface s = qf::native::decodeAtLeast(bytes, 4 * qf::native::kLookCopyWidth);
          return cairo_image_surface_get_width(s.get());
        });
      },
      [](size_t, int w) { benchmark::DoNotOptimize(w); });
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void measure200Photos24MP(benchmark::State& state) {
  const qf::cli::TempFolder temp;
  const std::vector<qf::cli::StyleCandidate> files = batch(temp);
  qf::native::ThreadPool pool;
  double decoding = 0, all = 0;
  for (auto _ : state) {
    // Before and after, averaged, so a machine getting busier or quieter
    // meanwhile tilts neither side.
    const double before = decodeAlone(files, pool);
    const auto t0 = Clock::now();
    std::ostringstream said;
    benchmark::DoNotOptimize(qf::cli::matchStyle(files, pool, said));
    all += std::chrono::duration<double>(Clock::now() - t0).count();
    decoding += (before + decodeAlone(files, pool)) / 2;
  }
  state.counters["photos"] = static_cast<double>(files.size());
  state.counters["threads"] = pool.size();
  state.counters["decodeShare"] = all > 0 ? decoding / all : 0;
  state.counters["seconds"] = all / static_cast<double>(state.iterations());
  state.counters["msPerPhoto"] = 1000 * all / (static_cast<double>(state.iterations()) * static_cast<double>(files.size()));
}
BENCHMARK(measure200Photos24MP)->Unit(benchmark::kSecond)->Iterations(1);

// 1,000 photos of a long trip: ten looks, each photo its own scene, and
// every tenth a second frame of the shot before it (a near-duplicate).
std::vector<qf::style::Measured> trip() {
  std::vector<qf::style::Measured> out(1000);
  std::uint32_t seed = 7;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1 << 24);
  };
  for (size_t i = 0; i < out.size(); ++i) {
    qf::style::Measured& m = out[i];
    if (i % 10 == 9) {
      m = out[i - 1];
      for (double& v : m.vector) v += 0.1 * next();
      for (double& v : m.prints.full) v += 4 * next();
      continue;
    }
    // Ten looks, one per tenth of the trip.
    for (size_t k = 0; k < m.vector.size(); ++k) m.vector[k] = (i / 100 == k % 10 ? 4 : 0) + next();
    for (double& v : m.prints.full) v = 255 * next();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        m.prints.small[size_t(y * 16 + x)] = (m.prints.full[size_t(2 * y * 32 + 2 * x)] + m.prints.full[size_t(2 * y * 32 + 2 * x + 1)]) / 2;
    m.prints.middle = m.prints.full;
  }
  return out;
}

void nearDuplicates1000(benchmark::State& state) {
  const std::vector<qf::style::Measured> photos = trip();
  const double e = qf::style::lookRadius(0.5);
  long found = 0;
  for (auto _ : state) {
    qf::style::PairScores scores;
    found = 0;
    for (int i = 0; i < 1000; ++i)
      for (int j = i + 1; j < 1000; ++j) found += qf::style::nearDuplicate(photos, i, j, e, scores);
    state.counters["compared"] = static_cast<double>(scores.computed());
  }
  state.counters["duplicates"] = static_cast<double>(found);
}
BENCHMARK(nearDuplicates1000)->Unit(benchmark::kMillisecond);

// The reference: the three 32 × 32 comparisons of every pair, timed on the
// first 2,000 pairs and reported for all 499,500.
void allPairs32x32Alone(benchmark::State& state) {
  const std::vector<qf::style::Measured> photos = trip();
  constexpr int kSample = 2000;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    int n = 0;
    for (int i = 0; i < 1000 && n < kSample; ++i)
      for (int j = i + 1; j < 1000 && n < kSample; ++j, ++n) {
        const auto& a = photos[size_t(i)].prints;
        const auto& b = photos[size_t(j)].prints;
        benchmark::DoNotOptimize(qf::style::bestCorrelation(a.full, b.full, 32, 3) +
                                 qf::style::bestCorrelation(a.middle, b.full, 32, 3) +
                                 qf::style::bestCorrelation(a.full, b.middle, 32, 3));
      }
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["allPairsSeconds"] = seconds / state.iterations() / kSample * 499500;
}
BENCHMARK(allPairs32x32Alone)->Unit(benchmark::kMillisecond);

}  // namespace
