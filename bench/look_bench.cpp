// Film looks on a 24-megapixel photo, one core. The reference in the same
// run is the plain trilinear loop (PixelTable::applyScalar); the vector loop
// should run at least 300 MP/s, the whole film process (light, table, grain)
// within 3 × the table alone, and baking a film look's 33³ table within
// 10 ms.
//
// The photo is made here: smooth gradients with a little noise, so the
// lookups wander over the table as a real photo's do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/looks/film_texture.h"
#include "engine/looks/pixel_table.h"
#include "engine/looks/presets.h"
#include "engine/looks/table_caches.h"

namespace {

using namespace qf::looks;

constexpr int kW = 6000, kH = 4000;

std::vector<std::uint8_t> photo() {
  std::vector<std::uint8_t> px(static_cast<size_t>(kW) * kH * 4);
  std::uint32_t seed = 99;
  size_t i = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int n = static_cast<int>(seed >> 28) - 8;
      px[i++] = static_cast<std::uint8_t>(std::clamp(x * 255 / kW + n, 0, 255));
      px[i++] = static_cast<std::uint8_t>(std::clamp(y * 255 / kH + n, 0, 255));
      px[i++] = static_cast<std::uint8_t>(std::clamp((x + y) * 255 / (kW + kH) - n, 0, 255));
      px[i++] = 255;
    }
  return px;
}

const nlohmann::json& stack() {
  static const nlohmann::json s = {{"on", true}, {"st", {{{"id", "cinestill"}, {"a", 1}, {"p", preset("cinestill")->p}}}}};
  return s;
}

const PixelTable& table() {
  static TableCaches caches;
  static const PixelTable t(*caches.stack(stack()));
  return t;
}

void tableReferenceScalar(benchmark::State& state) {
  std::vector<std::uint8_t> px = photo();
  for (auto _ : state) {
    table().applyScalar(px.data(), static_cast<size_t>(kW) * kH);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(tableReferenceScalar)->Unit(benchmark::kMillisecond);

void tableVector(benchmark::State& state) {
  std::vector<std::uint8_t> px = photo();
  for (auto _ : state) {
    table().apply(px.data(), static_cast<size_t>(kW) * kH);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(tableVector)->Unit(benchmark::kMillisecond);

void filmProcess(benchmark::State& state) {
  std::vector<std::uint8_t> px = photo();
  const auto texture = stackTexture(stack());
  for (auto _ : state) {
    filterPixels(px.data(), kW, kH, table(), texture, 7);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(filmProcess)->Unit(benchmark::kMillisecond);

// The two texture passes on their own, to see where the film process spends.
void filmLightPass(benchmark::State& state) {
  std::vector<std::uint8_t> px = photo();
  const auto texture = stackTexture(stack());
  for (auto _ : state) {
    filmLight(px.data(), kW, kH, *texture);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(filmLightPass)->Unit(benchmark::kMillisecond);

void filmGrainPass(benchmark::State& state) {
  std::vector<std::uint8_t> px = photo();
  const auto texture = stackTexture(stack());
  for (auto _ : state) {
    filmGrain(px.data(), kW, kH, *texture, 7);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}
BENCHMARK(filmGrainPass)->Unit(benchmark::kMillisecond);

void bakeFilmLook(benchmark::State& state) {
  const LookParams p = readParams(preset("cinestill")->p);
  for (auto _ : state) benchmark::DoNotOptimize(lookTable(p).data());
}
BENCHMARK(bakeFilmLook)->Unit(benchmark::kMillisecond);

void bakeQuickFilmLook(benchmark::State& state) {
  const LookParams p = readParams(preset("cinestill")->p);
  for (auto _ : state) benchmark::DoNotOptimize(quickLookTable(p).data());
}
BENCHMARK(bakeQuickFilmLook)->Unit(benchmark::kMillisecond);

}  // namespace
