#include "engine/output/zine_read.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/error.h"
#include "engine/output/zine_file_fixture.h"
#include "engine/output/zine_xref.h"

namespace qf::output {
namespace {

using namespace testing;

std::string failure(const Bytes& file, bool full) {
  try {
    zineRead(memorySource(file), full);
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

TEST(ZineRead, GivesBackWhatWasWritten) {
  for (int photos : {0, 1, 5}) {
    const SampleFile f = sampleFile(2, photos);
    const ZineContents list = zineRead(memorySource(f.bytes), false);
    EXPECT_EQ(list.manifest, f.manifest);
    EXPECT_TRUE(list.photos.empty());
    const ZineContents all = zineRead(memorySource(f.bytes), true);
    EXPECT_EQ(all.manifest, f.manifest);
    EXPECT_EQ(all.photos, f.photos) << photos;
  }
}

TEST(ZineRead, FindsEveryObjectThroughTheCrossReferenceTable) {
  const SampleFile f = sampleFile(2, 5);
  const auto xref = zineXref(memorySource(f.bytes));
  ASSERT_TRUE(xref);
  ASSERT_EQ(xref->size(), 22u);
  for (const auto& [n, offset] : *xref)
    EXPECT_EQ(text(f.bytes).substr(offset, std::to_string(n).size() + 6), std::to_string(n) + " 0 obj");

  // An update appended later: its section wins for the object it changed,
  // the older one (through /Prev) gives the rest.
  const Bytes updated = readFile(repoPath("tests/fixtures/zine/incremental.zine"));
  const auto both = zineXref(memorySource(updated));
  ASSERT_TRUE(both);
  EXPECT_EQ(both->size(), 13u);
  EXPECT_EQ(both->at(5), text(updated).rfind("5 0 obj"));
  EXPECT_EQ(both->at(6), text(updated).find("6 0 obj"));
  // A cross-reference stream is not read: the photos are found by scanning.
  EXPECT_FALSE(zineXref(memorySource(readFile(repoPath("tests/fixtures/zine/qpdf_object_streams.zine")))));
}

// Files that other programs re-saved from the golden file: renumbered,
// deflated, in object streams with a cross-reference stream, linearised, or
// updated incrementally. Every photo comes back byte for byte.
TEST(ZineRead, OpensFilesThatOtherProgramsResaved) {
  const SampleFile f = sampleFile(1, 2);
  for (const char* name : {"qpdf.zine", "qpdf_object_streams.zine", "qpdf_compressed.zine", "qpdf_linearized.zine",
                           "mutool_clean_z.zine", "incremental.zine"}) {
    const Bytes file = readFile(repoPath(std::string("tests/fixtures/zine/") + name));
    ASSERT_FALSE(file.empty()) << name;
    const ZineContents got = zineRead(memorySource(file), true);
    EXPECT_EQ(got.manifest, f.manifest) << name;
    EXPECT_EQ(got.photos, f.photos) << name;
  }
}

TEST(ZineRead, RefusesDamageWithAReason) {
  const Bytes good = sampleFile(1, 2).bytes;
  const std::string s = text(good);
  const auto bytes = [](const std::string& t) { return Bytes(t.begin(), t.end()); };
  const auto replaced = [&](const std::string& what, const std::string& with) {
    std::string t = s;
    t.replace(t.find(what), what.size(), with);
    return bytes(t);
  };
  // Both photo streams lose their type name, so neither the table nor the scan finds them.
  std::string nameless = s;
  for (std::size_t at; (at = nameless.find("/QuirefoldImage")) != std::string::npos;)
    nameless.replace(at, 15, "/SomethingElse1");
  const struct {
    const char* what;
    Bytes file;
    bool full;
    std::string message;
  } cases[] = {
      {"not a PDF", bytes("PK\x03\x04 a zip"), false, "this is not a Quirefold file"},
      {"empty", {}, false, "this is not a Quirefold file"},
      {"a plain PDF", readFile(repoPath("tests/fixtures/pdf/two_pages.pdf")), false,
       "this PDF has no Quirefold data in it (was it re-saved by another app?)"},
      {"an unknown filter", replaced("/Type/QuirefoldManifest", "/Type/QuirefoldManifest/Filter/LZWDecode"), false,
       "this file was re-saved by another app in a way Quirefold cannot read"},
      {"photos gone", bytes(nameless), true, "photo photo0.jpg is missing from the file"},
      {"cut short", Bytes(good.begin(), good.begin() + 600), false, "the file is damaged"},
      {"broken JSON", replaced("{\"app\"", "[\"app\""), false, "the file is damaged"},
  };
  for (const auto& c : cases) EXPECT_EQ(failure(c.file, c.full), c.message) << c.what;
}

// Whatever the damage, a reader either opens the file or says why: cut at
// every length, and with bytes changed all through it (the re-saved forms
// too), nothing but qf::Error comes out.
TEST(ZineRead, DamageNeverEscapesAsAnythingButAReason) {
  std::vector<Bytes> files = {sampleFile(1, 2).bytes};
  for (const char* name : {"qpdf_compressed.zine", "qpdf_object_streams.zine", "incremental.zine"})
    files.push_back(readFile(repoPath(std::string("tests/fixtures/zine/") + name)));
  const auto tryRead = [](const Bytes& file) {
    for (bool full : {false, true}) {
      try {
        zineRead(memorySource(file), full);
      } catch (const Error&) {
      }
    }
  };
  for (const Bytes& good : files) {
    for (std::size_t n = 0; n < good.size(); n += 7) tryRead(Bytes(good.begin(), good.begin() + static_cast<long>(n)));
    for (std::size_t at = 0; at < good.size(); at += 3)
      for (std::uint8_t v : {std::uint8_t(0), std::uint8_t('9'), std::uint8_t('>'), std::uint8_t(0xFF)}) {
        Bytes bad = good;
        bad[at] = v;
        tryRead(bad);
      }
  }
}

// A list reads the manifest of a 60 MB file from two small ranges.
TEST(ZineRead, ListsALargeFileFromTwoSmallRanges) {
  SampleFile f = sampleFile(1, 1);
  Bytes big(60u << 20, 0x5A);
  big[0] = 0xFF;
  std::vector<std::span<const std::uint8_t>> photos{big};
  const Bytes jpeg = readFile(repoPath("tests/fixtures/pdf/quadrants.jpg"));
  const std::vector<PageView> pages(2, PageView{jpeg, 32, 24, 841.89, 595.276});
  const Bytes file = zineDocument(f.manifest, "Big", sampleNow, photos, pages).bytes();

  const RangeSource whole = memorySource(file);
  std::size_t ranges = 0, read = 0;
  const RangeSource counting{file.size(), [&](std::uint64_t offset, std::size_t length) {
                               Bytes b = whole.read(offset, length);
                               ++ranges;
                               read += b.size();
                               return b;
                             }};
  EXPECT_EQ(zineRead(counting, false).manifest, f.manifest);
  EXPECT_LE(ranges, 2u);
  EXPECT_LE(read, 64u * 1024);

  ranges = read = 0;
  const ZineContents all = zineRead(counting, true);
  ASSERT_EQ(all.photos.size(), 1u);
  EXPECT_TRUE(all.photos[0] == big);
  EXPECT_LE(read, big.size() + 64u * 1024);  // the photo by its offset, not the whole file again
}

TEST(ZineRead, FindsStreamHeadsByPattern) {
  const struct {
    std::string text;
    std::size_t found;
    bool plain;
  } cases[] = {
      {"<</Type/QuirefoldImage/Length 3>>\nstream\nabc", 1, true},
      {"<< /Length 3 /Type /QuirefoldImage >>\r\nstream\r\nabc", 1, true},
      {"<</Type/QuirefoldImage/Length 7 0 R>>\nstream\nabc", 1, false},
      {"<</Type/QuirefoldImage/Filter/FlateDecode/Length 3>>\nstream\nabc", 1, false},
      {"<</Type/QuirefoldImages/Length 3>>\nstream\nabc", 0, false},
      {"<</Type/QuirefoldImage/Length 3>>\nendobj", 0, false},
      {"<</Type/QuirefoldImage/D<</A 1>>/Length 3>>\nstream\nabc", 0, false},
  };
  for (const auto& c : cases) {
    const auto heads = findStreams(c.text, "QuirefoldImage");
    ASSERT_EQ(heads.size(), c.found) << c.text;
    if (c.found) {
      EXPECT_EQ(heads[0].plain(), c.plain) << c.text;
    }
  }
}

}  // namespace
}  // namespace qf::output
