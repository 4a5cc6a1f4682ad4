// What saving and opening a big zine costs: 50 sheets, 400 photos, every
// frame filled and cropped. The reference in the same run is nlohmann
// parsing and dumping the same text alone, so the codec's own share shows
// as a ratio whatever the machine.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/api/engine.h"
#include "engine/model/manifest.h"
#include "engine/model/sig.h"

namespace {

using nlohmann::json;
using namespace qf::model;

Zine bigZine() {
  Zine z;
  z.name = "Big zine";
  const std::string thumb = "data:image/jpeg;base64," + std::string(600, 'A');  // a small inline thumbnail
  for (int i = 0; i < 400; ++i) {
    Photo p;
    p.id = "iphoto" + std::to_string(i);
    p.name = "IMG_" + std::to_string(1000 + i) + ".jpg";
    p.f = p.id + ".jpg";
    p.t = thumb;
    p.d = 1.7e12 + i * 60000.0;
    z.bank.push_back(p);
  }
  for (int s = 0; s < 50; ++s) {
    Sheet sheet = blankSheet("Sheet " + std::to_string(s + 1), "mini8", 0, "A4", 'l', 2, 1);
    for (size_t f = 0; f < sheet.sides[0].frames.size(); ++f) {
      Frame& frame = sheet.sides[0].frames[f];
      frame.id = z.bank[static_cast<size_t>(s * 8) + f].id;
      frame.x = 0.0125 * static_cast<double>(f);
      frame.y = -0.03;
      frame.z = 1.25;
    }
    Text t;
    t.t = "Page " + std::to_string(s);
    t.font = "Fraunces";
    sheet.sides[0].texts.push_back(t);
    z.sheets.push_back(std::move(sheet));
  }
  return z;
}

const Zine& zine() {
  static const Zine z = bigZine();
  return z;
}

const std::string& text() {
  static const std::string t = manifestJson(zine(), 1700000000000).dump();
  return t;
}

void manifestWrite(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(manifestJson(zine(), 1700000000000).dump());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}
BENCHMARK(manifestWrite)->Unit(benchmark::kMillisecond);

void manifestRead(benchmark::State& state) {
  Random rnd("benchbenchbenchbenchbenc");
  ReadOptions options;
  options.rnd = &rnd;
  for (auto _ : state) benchmark::DoNotOptimize(readManifestText(text(), options));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}
BENCHMARK(manifestRead)->Unit(benchmark::kMillisecond);

void changeSignature(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(sig(zine()));
}
BENCHMARK(changeSignature)->Unit(benchmark::kMillisecond);

// Reference: the JSON library alone on the same text, parse and dump.
void jsonParseDumpAlone(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(json::parse(text()).dump());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}
BENCHMARK(jsonParseDumpAlone)->Unit(benchmark::kMillisecond);

// Every action works on a copy of the engine's state: what that costs with
// this zine open, for the cheapest action there is.
void actionWithBigZineOpen(benchmark::State& state) {
  static qf::Engine engine;
  static bool opened = false;
  if (!opened) {
    json open = {{"a", "zine.open"}, {"manifest", text()}, {"now", 1}, {"rnd", "abc"}};
    engine.dispatch(open.dump());
    opened = true;
  }
  const std::string activate = R"({"a":"sheet.activate","sheet":3,"now":1,"rnd":"abc"})";
  for (auto _ : state) benchmark::DoNotOptimize(engine.dispatch(activate));
}
BENCHMARK(actionWithBigZineOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
