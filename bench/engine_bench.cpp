// What the chooser costs the page on every choice: the views it reads and
// the diagram it redraws. The reference in the same run is copying the
// draw list's bytes, so a slow machine does not read as a slow engine.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/api/engine.h"

namespace {

qf::Engine& loadedEngine() {
  static qf::Engine engine;
  static bool loaded = false;
  if (!loaded) {
    engine.dispatch(R"({"a":"settings.load","s":null,"lang":"en-US"})");
    loaded = true;
  }
  return engine;
}

const char* kSpineDiagram =
    R"({"what":"diagram","fold":"spine","vi":0,"side":0,"ratio":1.414,"width":180})";

void chooserView(benchmark::State& state) {
  auto& engine = loadedEngine();
  for (auto _ : state) benchmark::DoNotOptimize(engine.view("chooser", "{}"));
}
BENCHMARK(chooserView);

void catalogueView(benchmark::State& state) {
  auto& engine = loadedEngine();
  for (auto _ : state) benchmark::DoNotOptimize(engine.view("catalogue", "{}"));
}
BENCHMARK(catalogueView);

void spineDiagramDrawList(benchmark::State& state) {
  auto& engine = loadedEngine();
  for (auto _ : state) benchmark::DoNotOptimize(engine.drawList(kSpineDiagram));
}
BENCHMARK(spineDiagramDrawList);

void copyDrawListBytes(benchmark::State& state) {
  const std::string list = loadedEngine().drawList(kSpineDiagram);
  std::vector<char> out(list.size());
  for (auto _ : state) {
    std::memcpy(out.data(), list.data(), list.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(copyDrawListBytes);

}  // namespace
