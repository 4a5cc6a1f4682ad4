/*
 * Decides whether two photos are near-duplicates from look distance, picture similarity and camera
 * time. fingerprints reduces each photo to small grey grids, and similarity correlates them over
 * small shifts, coarse grid first. nearDuplicate checks the cheap look distance before asking
 * PairScores, which computes and remembers a similarity on first use, and leaves the verdict to
 * nearDuplicateRule.
 */
#include "engine/style/near_duplicates.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/style/area_scale.h"

namespace qf::style {

namespace {

constexpr int kCells = 32;

// The picture scaled to 64 × 64, grey, 2 × 2 averaged and blurred 3 × 3
// (counting only the cells inside).
std::array<double, kCells * kCells> greyPrint(std::span<const std::uint8_t> rgba, int w, int h, double x0, double y0,
                                             double x1, double y1) {
  Rgba s = areaScale(rgba, w, h, x0, y0, x1, y1, 2 * kCells, 2 * kCells);
  auto grey = [&](int x, int y) {
    const std::uint8_t* p = s.px.data() + (size_t(y) * size_t(s.w) + size_t(x)) * 4;
    return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
  };
  std::array<double, kCells * kCells> cells{};
  for (int y = 0; y < kCells; ++y)
    for (int x = 0; x < kCells; ++x)
      cells[size_t(y * kCells + x)] =
          (grey(2 * x, 2 * y) + grey(2 * x + 1, 2 * y) + grey(2 * x, 2 * y + 1) + grey(2 * x + 1, 2 * y + 1)) / 4;
  std::array<double, kCells * kCells> out{};
  for (int y = 0; y < kCells; ++y)
    for (int x = 0; x < kCells; ++x) {
      double sum = 0;
      int n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int u = x + dx, v = y + dy;
          if (u < 0 || v < 0 || u >= kCells || v >= kCells) continue;
          sum += cells[size_t(v * kCells + u)];
          ++n;
        }
      out[size_t(y * kCells + x)] = sum / n;
    }
  return out;
}

// Correlates the inner window of a with b moved by (dx, dy). The margin of s cells keeps b's
// indices inside the grid, so |dx| and |dy| must not exceed s. Every shift then uses equally many
// cells: 26 × 26 = 676 for n = 32, s = 3.
double correlation(std::span<const double> a, std::span<const double> b, int n, int s, int dx, int dy) {
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  int count = 0;
  for (int y = s; y < n - s; ++y)
    for (int x = s; x < n - s; ++x) {
      double p = a[size_t(y * n + x)], q = b[size_t((y + dy) * n + (x + dx))];
      sa += p, sb += q, saa += p * p, sbb += q * q, sab += p * q;
      ++count;
    }
  if (count == 0) return 0;
  // Sums of squared deviations, not divided by count; the flatness limit of 1 applies to the whole
  // window.
  double va = saa - sa * sa / count, vb = sbb - sb * sb / count;
  if (va < 1 || vb < 1) {
    // A flat picture has no pattern to compare: alike only if both are flat and near in grey.
    return va < 1 && vb < 1 && std::abs(sa / count - sb / count) < 12 ? 1 : 0;
  }
  // Subtracting the means and dividing by the spread cancels an even change of brightness or
  // contrast.
  return (sab - sa * sb / count) / std::sqrt(va * vb);
}

// Limit on the logarithm of the aspect ratio, so swapping the photos changes nothing. 3:2 against
// 4:3 gives ln 1.125 = 0.12 and passes; 3:2 against 2:3 gives 0.81 and does not.
constexpr double kAspectLimit = 0.15;
constexpr double kSmallEnough = 0.3;

}  // namespace

Fingerprints fingerprints(std::span<const std::uint8_t> rgba, int w, int h) {
  Fingerprints f;
  f.full = greyPrint(rgba, w, h, 0, 0, w, h);
  f.middle = greyPrint(rgba, w, h, 0.05 * w, 0.05 * h, 0.95 * w, 0.95 * h);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      auto at = [&](int u, int v) { return f.full[size_t(v * kCells + u)]; };
      f.small[size_t(y * 16 + x)] = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) / 4;
    }
  f.aspect = h > 0 ? double(w) / h : 1;
  return f;
}

double bestCorrelation(std::span<const double> a, std::span<const double> b, int n, int s) {
  double best = -1;
  for (int dy = -s; dy <= s; ++dy)
    for (int dx = -s; dx <= s; ++dx) best = std::max(best, correlation(a, b, n, s, dx, dy));
  return best;
}

double similarity(const Fingerprints& a, const Fingerprints& b) {
  if (!(a.aspect > 0) || !(b.aspect > 0) || std::abs(std::log(a.aspect / b.aspect)) > kAspectLimit) return 0;
  double coarse = bestCorrelation(a.small, b.small, 16, 1);
  // The coarse score itself is returned here; being under 0.3, it is below both similarity
  // thresholds of nearDuplicateRule.
  if (coarse < kSmallEnough) return std::max(0.0, coarse);
  // Middle against full is tried both ways, since either photo may be the one zoomed in.
  double r = std::max({bestCorrelation(a.full, b.full, kCells, 3), bestCorrelation(a.middle, b.full, kCells, 3),
                       bestCorrelation(a.full, b.middle, kCells, 3)});
  return std::max(0.0, r);
}

double PairScores::of(const std::vector<Measured>& photos, int i, int j) {
  // Ordering the pair makes (i, j) and (j, i) share one entry. The key holds indices only, so one
  // PairScores must stay with one unchanged photo list.
  std::pair<int, int> key = std::minmax(i, j);
  auto it = scores_.find(key);
  if (it != scores_.end()) return it->second;
  double r = similarity(photos.at(size_t(key.first)).prints, photos.at(size_t(key.second)).prints);
  scores_.emplace(key, r);
  return r;
}

// At e = 3.9, looks more than 3.51 apart never match. Closer than 2.34, r ≥ 0.78 is enough;
// otherwise r ≥ 0.6 needs two known times at most 10 seconds apart.
bool nearDuplicateRule(double distance, double r, double ta, double tb, double e) {
  if (distance > 0.9 * e) return false;
  if (r >= 0.78 && distance < 0.6 * e) return true;
  return ta > 0 && tb > 0 && std::abs(ta - tb) <= 10000 && r >= 0.6;
}

bool nearDuplicate(const std::vector<Measured>& photos, int i, int j, double e, PairScores& scores) {
  const Measured& a = photos.at(size_t(i));
  const Measured& b = photos.at(size_t(j));
  double d = lookDistance(a.vector, b.vector);
  // Looks too far apart never need their pictures compared.
  if (d > 0.9 * e) return false;
  return nearDuplicateRule(d, scores.of(photos, i, j), a.time, b.time, e);
}

}  // namespace qf::style
