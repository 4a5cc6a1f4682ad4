/*
 * Encodes a handful of towns in the wire format the reader expects and checks the decoder and the
 * geocoder on them. The tree is compared with a brute-force search over thousands of points, and
 * the prefix index is tried alone with small hand-picked names. The encoder mirrors the reader, so
 * a change of field numbers or of the position differences has to be made on both sides.
 */
#include "engine/geo/geocoder.h"

#include <gtest/gtest.h>

#include <random>

namespace qf::geo {
namespace {

// One city record as the package's file writes it: name, country,
// population, then the position as differences from the record before.
struct Rec {
  std::string name, country, alt;
  std::uint32_t population;
  double lat, lon;
};

// Low seven bits first, so 300 is written as 0xAC 0x02; zero still takes one byte.
void varint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7f) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

void text(std::string& out, int field, const std::string& s) {
  // The key packs field number and wire type: field 2 with type 2 gives 18.
  varint(out, static_cast<std::uint64_t>(field) << 3 | 2);
  varint(out, s.size());
  out += s;
}

std::vector<std::uint8_t> pbf(const std::vector<Rec>& recs) {
  std::string file;
  long lastLat = 0, lastLon = 0;
  for (const Rec& r : recs) {
    std::string m;
    // The reader keeps neither field 1 nor field 5, so every record also exercises skipping, once
    // over a varint and once over a text.
    varint(m, 1 << 3);
    varint(m, 12);
    text(m, 2, r.name);
    text(m, 3, r.country);
    if (!r.alt.empty()) text(m, 4, r.alt);
    text(m, 5, "muni");
    varint(m, 9 << 3);
    varint(m, r.population);
    // Rounded before the differences are taken, so rounding errors don't add up along the file.
    const long lon = std::lround(r.lon * 1e5), lat = std::lround(r.lat * 1e5);
    // Puts the sign in the low bit, so small negative steps stay short: -1 becomes 1 and 1 becomes
    // 2.
    auto zigzag = [](long v) { return static_cast<std::uint64_t>((v << 1) ^ (v >> 63)); };
    varint(m, 10 << 3);
    varint(m, zigzag(lon - lastLon));
    varint(m, 11 << 3);
    varint(m, zigzag(lat - lastLat));
    lastLat = lat;
    lastLon = lon;
    varint(file, m.size());
    file += m;
  }
  return {file.begin(), file.end()};
}

// Two Lisbons test ranking and the country filter, "Sao Paulo" folds to its own main name, and
// Eastside lies just across the date line from the point looked up later.
const std::vector<Rec> kTowns = {
    {"Lisbon", "PT", "Lisboa", 517802, 38.71667, -9.13333},
    {"Évora", "PT", "", 55620, 38.56667, -7.9},
    {"Lisbon", "US", "", 2845, 39.86089, -83.6352},
    {"São Paulo", "BR", "Sao Paulo", 10021295, -23.5475, -46.63611},
    {"Suva", "FJ", "", 77366, -18.14161, 178.44149},
    {"Apia", "WS", "", 40407, -13.83333, -171.76666},
    {"Eastside", "FJ", "", 1000, -16.8, -179.95},
};

TEST(Cities, ReadsTheRecordsAndStopsAtOneCutShort) {
  auto bytes = pbf(kTowns);
  const Cities all = readCities(bytes);
  ASSERT_EQ(all.list.size(), kTowns.size());
  EXPECT_EQ(all.name(all.list[1]), "Évora");
  EXPECT_EQ(all.country(all.list[3]), "BR");
  EXPECT_EQ(all.alt(all.list[0]), "Lisboa");
  EXPECT_NEAR(all.list[2].lon, -83.6352, 1e-4);
  EXPECT_NEAR(all.list[5].lat, -13.83333, 1e-4);
  // The last record's length now points past the end, so the outer reader refuses it whole and the
  // six before it stay.
  bytes.resize(bytes.size() - 3);
  EXPECT_EQ(readCities(bytes).list.size(), kTowns.size() - 1);
}

TEST(KdTree, FindsWhatABruteForceSearchFinds) {
  // A fixed seed gives the same points on every run.
  std::mt19937 rng(20261231);
  std::uniform_real_distribution<double> lat(-90, 90), lon(-180, 180);
  std::vector<Vec3> points;
  for (int i = 0; i < 5000; ++i) points.push_back(unitVector(lat(rng), lon(rng)));
  // Clusters and repeats, as towns come.
  for (int i = 0; i < 500; ++i) points.push_back(unitVector(38.7 + i * 1e-4, -9.1));
  for (int i = 0; i < 50; ++i) points.push_back(points[static_cast<size_t>(i)]);
  const KdTree tree(points);
  auto d2 = [](const Vec3& a, const Vec3& b) {
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
  };
  for (int q = 0; q < 3000; ++q) {
    // Every third query falls inside the dense cluster, where many points are almost equally near.
    const Vec3 p = q % 3 ? unitVector(lat(rng), lon(rng)) : unitVector(38.7 + q * 1e-5, -9.1);
    size_t best = 0;
    for (size_t i = 1; i < points.size(); ++i)
      if (d2(points[i], p) < d2(points[best], p)) best = i;
    const auto found = tree.nearest(p);
    ASSERT_TRUE(found);
    // Compares distances, not indices, since the repeated points tie exactly.
    EXPECT_EQ(d2(points[*found], p), d2(points[best], p)) << "query " << q;
  }
  EXPECT_FALSE(KdTree(std::vector<Vec3>{}).nearest(unitVector(0, 0)));
}

TEST(PrefixIndex, FoldsCaseAccentsAndSpacing) {
  PrefixIndex index;
  index.add("Évora", 1);
  index.add("São Paulo", 2);
  index.add("Saint-Étienne", 3);
  index.add("Évreux", 4);
  index.add("Sao", 5);
  index.seal();
  // "sao" expects 5 before 2 although 2 was added first, because a whole-key match leads. Blanks
  // fold to an empty key and find nothing.
  const struct {
    const char* typed;
    std::vector<std::uint32_t> ids;
  } cases[] = {
      {"evora", {1}},          {"ÉVORA", {1}},      {"év", {1, 4}},      {"sao paulo", {2}},
      {"SÃO  PAULO", {2}},     {"sao", {5, 2}},     {"saint etienne", {3}}, {"Saint-Et", {3}},
      {"x", {}},               {"  ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(index.find(c.typed, 10), c.ids) << c.typed;
  EXPECT_EQ(index.find("e", 1).size(), 1u);
}

TEST(Geocoder, NamesPlacesAndFindsThemByName) {
  const Geocoder g(pbf(kTowns));
  auto lisbon = g.reverse(38.72, -9.14);
  ASSERT_TRUE(lisbon);
  EXPECT_EQ(lisbon->name, "Lisbon");
  EXPECT_EQ(lisbon->town, "Lisbon");
  EXPECT_EQ(lisbon->country, "PT");
  // The nearest town may lie across the date line.
  auto fiji = g.reverse(-16.8, 179.95);
  ASSERT_TRUE(fiji);
  EXPECT_EQ(fiji->name, "Eastside");
  EXPECT_FALSE(g.reverse(0, -30)) << "open sea";
  EXPECT_FALSE(g.reverse(91, 0));

  auto found = g.find("lisb");
  // "Lisboa" also begins with "lisb", yet its town is listed once.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "Lisbon, PT") << "the larger town first";
  EXPECT_GE(found[0].r, 3000);
  // By population the Portuguese town would lead; the code after the comma drops it.
  EXPECT_EQ(g.find("Lisbon, US").at(0).name, "Lisbon, US");
  // A match on another name still answers with the main one.
  EXPECT_EQ(g.find("lisboa").at(0).name, "Lisbon, PT");
  EXPECT_EQ(g.find("sao paulo").at(0).name, "São Paulo, BR");
  EXPECT_TRUE(g.find("qqqq").empty());
  EXPECT_NEAR(haversineKm(38.71667, -9.13333, 38.56667, -7.9), 108.6, 1.0);
}

}  // namespace
}  // namespace qf::geo
