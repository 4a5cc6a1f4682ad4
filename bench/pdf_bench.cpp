// Assembling the export PDF from its page JPEGs. The budget is 1.5 × copying
// the same bytes once, so the reference in the same run is memcpy of every
// page into one buffer of the file's size; a slow machine then does not read
// as a slow writer.
//
// The pages are 16 buffers of the size a 200 dpi A4 side encodes to (about
// 1.5 MB each). The writer never looks inside a picture past its first two
// bytes, so they are filled with stand-in data after a JPEG start marker.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/output/pdf_writer.h"

namespace {

const std::vector<qf::output::PageImage>& pages() {
  static const std::vector<qf::output::PageImage> list = [] {
    std::vector<qf::output::PageImage> out;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 16; ++i) {
      qf::output::PageImage p;
      p.jpeg.resize(1'500'000 + 10'000 * static_cast<size_t>(i));
      for (auto& b : p.jpeg) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(seed >> 24);
      }
      p.jpeg[0] = 0xFF;
      p.jpeg[1] = 0xD8;
      p.w = i % 2 ? 2339 : 1654;
      p.h = i % 2 ? 1654 : 2339;
      p.pageW = qf::output::mmToPt(i % 2 ? 297 : 210);
      p.pageH = qf::output::mmToPt(i % 2 ? 210 : 297);
      out.push_back(std::move(p));
    }
    return out;
  }();
  return list;
}

size_t totalBytes() {
  size_t n = 0;
  for (const auto& p : pages()) n += p.jpeg.size();
  return n;
}

// The whole file in one buffer, as the page and the command line receive it.
void pdfAssembly16Pages(benchmark::State& state) {
  const auto& list = pages();
  for (auto _ : state) {
    std::vector<std::uint8_t> pdf = qf::output::pdfBytes(list);
    benchmark::DoNotOptimize(pdf.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * totalBytes()));
}
BENCHMARK(pdfAssembly16Pages)->Unit(benchmark::kMillisecond);

// Only the layout (chunks and offsets): what writing straight to a file costs
// on top of the write itself.
void pdfLayout16Pages(benchmark::State& state) {
  const auto& list = pages();
  for (auto _ : state) {
    qf::output::PdfDocument doc = qf::output::pdfDocument(list);
    benchmark::DoNotOptimize(doc.size());
  }
}
BENCHMARK(pdfLayout16Pages)->Unit(benchmark::kMicrosecond);

void memcpy16Pages(benchmark::State& state) {
  const auto& list = pages();
  const size_t size = qf::output::pdfDocument(list).size();
  for (auto _ : state) {
    std::vector<std::uint8_t> out(size);
    std::uint8_t* at = out.data();
    for (const auto& p : list) {
      std::memcpy(at, p.jpeg.data(), p.jpeg.size());
      at += p.jpeg.size();
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * totalBytes()));
}
BENCHMARK(memcpy16Pages)->Unit(benchmark::kMillisecond);

}  // namespace
