// The .zine project file. Writing: 8 two-sided sheets holding 40 photos of
// 24 megapixels (kept bytes of 7 MB each), the 16 preview pages drawn
// natively from 2048-pixel previews at 144 dpi; first the whole write, then
// the write after one text changed (one side redrawn), against copying the
// same photo bytes once. Reading: a 60 MB file, its list entry (manifest only,
// by range) and in full, against reading the file once.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/zine_file.h"
#include "engine/editor/settings.h"
#include "engine/output/zine_blob.h"
#include "engine/output/zine_read.h"
#include "native/files/read_file.h"
#include "native/files/replace_file.h"
#include "native/png.h"
#include "native/range_file.h"

namespace {

using namespace qf;
using Bytes = std::vector<std::uint8_t>;

// scene() spreads five photos over each sheet, so kPhotos may not pass 5 * kSheets: photo 39 goes
// to sheet 39 / 5 = 7, the last one.
constexpr int kSheets = 8, kPhotos = 40;
constexpr std::size_t kKeptBytes = 7u << 20;  // a 24-megapixel JPEG

// Kept bytes that look like a JPEG to the writer and do not compress.
Bytes keptPhoto(int seed) {
  Bytes b(kKeptBytes);
  // The xorshift steps below would stay at zero forever if they started there; this start plus a
  // small seed is never zero, and each seed gives other bytes.
  std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(seed);
  for (auto& v : b) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    v = static_cast<std::uint8_t>(x);
  }
  // The two bytes a JPEG starts with; the rest is noise that no decoder could read.
  b[0] = 0xFF;
  b[1] = 0xD8;
  return b;
}

// A preview-sized picture of coloured tiles.
native::Surface preview(int w, int h, int seed) {
  native::Surface s = native::makeSurface(w, h);
  cairo_t* cr = cairo_create(s.get());
  for (int y = 0; y < h; y += 64)
    for (int x = 0; x < w; x += 64) {
      // The products wrap at 256 to stay within cairo's 0 to 1: x = 64 gives 448 % 256 = 192, a
      // red of 0.75. The seed moves only the blue, by 40 a step.
      cairo_set_source_rgb(cr, (x * 7 % 256) / 255.0, (y * 3 % 256) / 255.0, ((x + y + seed * 40) % 256) / 255.0);
      cairo_rectangle(cr, x, y, 64, 64);
      cairo_fill(cr);
    }
  // Drops only the context and its hold on the surface; s still owns the pixels.
  cairo_destroy(cr);
  return s;
}

// The zine with its photos placed, two shared preview pictures standing in
// for the forty (the drawing scales whatever it is given).
struct Scene {
  model::Zine zine;
  draw::ImageTable images;
  std::map<std::string, Bytes> kept;
  native::Surface pictures[2];
  // The function returned holds this Scene's address and hands out borrowed surfaces, so the Scene
  // must neither move nor go away while it is in use.
  native::ImageSource source() const {
    return [this](const draw::ImageRef& ref, double, double) {
      // Needs ids of one letter and a number, as scene() makes them: "i17" gives 17 % 2 = 1, the
      // second picture. Without a number std::stoi throws.
      return pictures[std::stoi(ref.id.substr(1)) % 2].get();
    };
  }
};

// Built on the first call and shared by the write benchmarks and the copy reference, so a change
// one of them makes to the zine is seen by those that run later.
Scene& scene() {
  static Scene s = [] {
    Scene sc;
    model::Zine& z = sc.zine;
    z.name = "Summer";
    for (int i = 0; i < kSheets; ++i) z.sheets.push_back(model::blankSheet("S", "gatefold", 0, "A4", 'l', 3, 2));
    for (int i = 0; i < kPhotos; ++i) {
      model::Photo ph;
      ph.id = "i" + std::to_string(i);
      ph.name = ph.id + ".jpg";
      z.bank.push_back(ph);
      // Of a sheet's five photos the first four fill frames 0 to 3 of side 0 and the fifth frame 0
      // of side 1. Photo 19: sheet 3, 19 % 5 = 4, side 4 / 4 = 1, frame 4 % 4 = 0.
      model::SheetSide& side = z.sheets[static_cast<std::size_t>(i / 5)].sides[static_cast<std::size_t>(i % 5 / 4)];
      side.frames[static_cast<std::size_t>(i % 5 % 4)].id = ph.id;
      draw::PhotoPixels px;
      px.full = {6000, 4000};
      px.preview = draw::PictureSize{2048, 1365};
      sc.images[ph.id] = px;
      sc.kept[ph.id] = keptPhoto(i);
    }
    sc.pictures[0] = preview(2048, 1365, 0);
    sc.pictures[1] = preview(2048, 1365, 1);
    return sc;
  }();
  return s;
}

// Plans against what previews already holds, draws and keeps what the plan asks for, and only then
// takes the thumbnail, cover and pages from it. Passing the same previews again is what lets a
// later write draw less. Returns the number of sides the plan had to draw.
std::size_t writeOnce(Scene& s, output::ZinePreviews& previews, const nlohmann::json& settings, Bytes& file) {
  const output::PreviewPlan plan = previews.plan(s.zine, settings);
  previews.keep(plan, cli::drawZinePreviews(s.zine, s.images, s.source(), plan, settings));
  // Views into s.kept in the order of the bank, so no photo is copied before the chunks are; an id
  // without kept bytes makes at() throw.
  std::vector<std::span<const std::uint8_t>> photos;
  for (const model::Photo& p : s.zine.bank) photos.push_back(s.kept.at(p.id));
  const nlohmann::json manifest = output::zineManifest(s.zine, 1797240600000, previews.thumbnail(), previews.cover());
  const output::PdfDocument doc = output::zineDocument(manifest, s.zine.name, 1797240600000, photos, previews.pages(plan));
  // Sized before the chunks are copied, as the loop below does not check for room. With the
  // caller's buffer used again, a resize to the same size neither allocates nor clears.
  file.resize(doc.size());
  std::uint8_t* at = file.data();
  doc.forEachChunk([&](std::span<const std::uint8_t> c) {
    std::memcpy(at, c.data(), c.size());
    at += c.size();
  });
  return static_cast<std::size_t>(plan.toDraw());
}

void BM_ZineBlobFirstWrite(benchmark::State& state) {
  Scene& s = scene();
  const nlohmann::json settings = editor::withDefaults(nlohmann::json::object(), "");
  Bytes file;
  std::size_t drawn = 0;
  for (auto _ : state) {
    // New in each round, so no side drawn in an earlier round can be used again.
    output::ZinePreviews previews;
    drawn = writeOnce(s, previews, settings, file);
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["sides drawn"] = static_cast<double>(drawn);
  state.counters["MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_ZineBlobFirstWrite)->Unit(benchmark::kMillisecond);

void BM_ZineBlobAfterOneChange(benchmark::State& state) {
  Scene& s = scene();
  const nlohmann::json settings = editor::withDefaults(nlohmann::json::object(), "");
  Bytes file;
  output::ZinePreviews previews;
  // An untimed first write fills previews; without it the first timed round would draw all the
  // sides.
  writeOnce(s, previews, settings, file);
  std::size_t drawn = 0;
  // The side that holds only photo 19, in the shared scene; the crop set last stays there after
  // this benchmark.
  model::SheetSide& side = s.zine.sheets[3].sides[1];
  for (auto _ : state) {
    state.PauseTiming();
    // Switches between 1 and 1.2 so that each round differs from the one before; setting one fixed
    // value would leave nothing to redraw from the second round on. Comparing with == works
    // because 1 is stored exactly.
    side.frames[0].z = side.frames[0].z == 1 ? 1.2 : 1;  // one crop, on one side
    state.ResumeTiming();
    drawn = writeOnce(s, previews, settings, file);
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["sides drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_ZineBlobAfterOneChange)->Unit(benchmark::kMillisecond);

// The reference: copying the photos' bytes once.
void BM_CopyPhotoBytesReference(benchmark::State& state) {
  Scene& s = scene();
  // Holds exactly the 40 kept photos, 293,601,280 bytes, and is allocated and cleared before the
  // timing starts.
  Bytes all(kKeptBytes * kPhotos);
  for (auto _ : state) {
    std::uint8_t* at = all.data();
    for (const auto& [id, bytes] : s.kept) {
      std::memcpy(at, bytes.data(), bytes.size());
      at += bytes.size();
    }
    benchmark::DoNotOptimize(all.data());
  }
}
BENCHMARK(BM_CopyPhotoBytesReference)->Unit(benchmark::kMillisecond);

// A 60 MB project file on disk: 8 photos of 7.5 MB.
const std::string& sixtyMegabytes() {
  static const std::string path = [] {
    // The process id in the name keeps two runs at the same time from writing to one file.
    const std::string p = (std::filesystem::temp_directory_path() / ("qf-zine-bench-" + std::to_string(::getpid()) + ".zine")).string();
    model::Zine z;
    z.sheets.push_back(model::blankSheet("S", "gatefold", 0, "A4", 'l', 0, 0));
    std::vector<Bytes> kept;
    for (int i = 0; i < 8; ++i) {
      model::Photo ph;
      ph.id = "i" + std::to_string(i);
      ph.name = ph.id + ".jpg";
      z.bank.push_back(ph);
      Bytes b = keptPhoto(i);
      // Adds 524,288 filler bytes to the 7,340,032 of keptPhoto(); eight such photos make
      // 62,914,560 bytes, which is 60 times 1024 * 1024.
      b.resize(7864320, 0x55);
      kept.push_back(std::move(b));
    }
    // Views into kept, which has to stay unchanged until bytes() below has built the file.
    std::vector<std::span<const std::uint8_t>> photos(kept.begin(), kept.end());
    // Just a JPEG's start and end markers with no picture between, so the two pages, one for each
    // side of the sheet, add next to nothing to the size.
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
    const std::vector<output::PageView> pages(2, output::PageView{jpeg, 1, 1, 841.89, 595.276});
    const Bytes file = output::zineDocument(output::zineManifest(z, 0, "", ""), "Big", 0, photos, pages).bytes();
    files::replaceFile(p, file);
    std::atexit([] { std::filesystem::remove(sixtyMegabytes()); });
    return p;
  }();
  return path;
}

// Counts what a reader asks of the file.
output::RangeSource counted(const std::string& path, std::size_t& ranges, std::size_t& bytes) {
  output::RangeSource file = native::rangeFile(path);
  // The original reader is copied out first, because file.read is replaced next and the new one
  // has to call the old.
  auto read = file.read;
  file.read = [read, &ranges, &bytes](std::uint64_t offset, std::size_t length) {
    Bytes b = read(offset, length);
    ++ranges;
    // Adds what came back, not the length asked for, so a read cut short counts only the bytes it
    // gave.
    bytes += b.size();
    return b;
  };
  return file;
}

void BM_ZineReadListEntry(benchmark::State& state) {
  const std::string& path = sixtyMegabytes();
  std::size_t ranges = 0, bytes = 0;
  for (auto _ : state) {
    // Set back in each round, so the counters report a single read and not the sum over all
    // rounds.
    ranges = bytes = 0;
    benchmark::DoNotOptimize(output::zineRead(counted(path, ranges, bytes), false));
  }
  state.counters["ranges"] = static_cast<double>(ranges);
  state.counters["KB read"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_ZineReadListEntry)->Unit(benchmark::kMicrosecond);

void BM_ZineReadFull(benchmark::State& state) {
  const std::string& path = sixtyMegabytes();
  std::size_t ranges = 0, bytes = 0;
  for (auto _ : state) {
    ranges = bytes = 0;
    benchmark::DoNotOptimize(output::zineRead(counted(path, ranges, bytes), true));
  }
  state.counters["ranges"] = static_cast<double>(ranges);
  // Here a MB is a million bytes, so the photos alone come to 62.9, not 60.
  state.counters["MB read"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ZineReadFull)->Unit(benchmark::kMillisecond);

// The reference: reading the whole file once.
void BM_ReadFileOnceReference(benchmark::State& state) {
  const std::string& path = sixtyMegabytes();
  Bytes bytes;
  for (auto _ : state) {
    files::readFile(path, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadFileOnceReference)->Unit(benchmark::kMillisecond);

}  // namespace
