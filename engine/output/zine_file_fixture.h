#pragma once
// Test zines and their project files: sheets of the two-sided gatefold on
// A4 landscape, photos of distinct bytes, preview pages from the small test
// JPEG. Shared by the writer's and the reader's tests.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "engine/model/zine.h"
#include "engine/output/pdf_writer.h"
#include "engine/output/zine_blob.h"

namespace qf::output::testing {

using Bytes = std::vector<std::uint8_t>;

inline std::string repoPath(const std::string& relative) {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind("/engine/output/")) + "/" + relative;
}

inline Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// 14 December 2026, 09:30:00 UTC.
inline constexpr long long sampleNow = 1797240600000;

inline model::Zine sampleZine(int sheets, int photos, const std::string& name = "Trip") {
  model::Zine z;
  z.name = name;
  for (int i = 0; i < sheets; ++i)
    z.sheets.push_back(model::blankSheet(i == 0 ? name : "Sheet " + std::to_string(i + 1), "gatefold", 0, "A4", 'l',
                                         0, 0));
  for (int i = 0; i < photos; ++i) {
    model::Photo p;
    p.id = "i" + std::to_string(i);
    p.name = "photo" + std::to_string(i) + ".jpg";
    z.bank.push_back(p);
  }
  return z;
}

// Every byte value, and the words a scanner might stop at, in each photo.
inline Bytes samplePhoto(int i) {
  Bytes b{0xFF, 0xD8, 0xFF, 0xE0};
  for (int k = 0; k < 300 + 50 * i; ++k) b.push_back(static_cast<std::uint8_t>((k * 7 + i) & 0xFF));
  const std::string words = "\nendstream\nendobj\n>> stream\r\n";
  b.insert(b.end(), words.begin(), words.end());
  b.push_back(static_cast<std::uint8_t>(i));
  return b;
}

struct SampleFile {
  model::Zine zine;
  std::vector<Bytes> photos;
  nlohmann::json manifest;
  Bytes bytes;
};

inline SampleFile sampleFile(int sheets, int photos, const std::string& name = "Trip") {
  SampleFile f{sampleZine(sheets, photos, name), {}, {}, {}};
  for (int i = 0; i < photos; ++i) f.photos.push_back(samplePhoto(i));
  const Bytes jpeg = readFile(repoPath("tests/fixtures/pdf/quadrants.jpg"));
  std::vector<PageView> pages;
  for (const model::Sheet& s : f.zine.sheets)
    for (std::size_t side = 0; side < s.sides.size(); ++side) pages.push_back({jpeg, 32, 24, mmToPt(s.pw), mmToPt(s.ph)});
  std::vector<std::span<const std::uint8_t>> spans(f.photos.begin(), f.photos.end());
  f.manifest = zineManifest(f.zine, sampleNow, "data:image/jpeg;base64,AA==", "");
  f.bytes = zineDocument(f.manifest, f.zine.name, sampleNow, spans, pages).bytes();
  return f;
}

}  // namespace qf::output::testing
