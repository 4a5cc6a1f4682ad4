#pragma once
// Near-duplicates: the same shot moved a little, turned slightly, with
// another pose or exposure. Each photo carries small grey fingerprints; two
// photos are compared first on 16 × 16 (cheap, rules out clearly different
// pairs), and only then on 32 × 32 over shifts of about 10 %, whole and
// middle, so a slight zoom still matches.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "engine/style/look_features.h"

namespace qf::style {

struct Fingerprints {
  std::array<double, 32 * 32> full{};
  std::array<double, 32 * 32> middle{};  // the middle 90 % of the photo
  std::array<double, 16 * 16> small{};
  double aspect = 1;  // width / height
};

// From the 192-pixel copy.
Fingerprints fingerprints(std::span<const std::uint8_t> rgba, int w, int h);

// The best normalised cross-correlation of two n × n grey pictures over
// shifts of −s … s cells.
double bestCorrelation(std::span<const double> a, std::span<const double> b, int n, int s);

// How alike two photos' pictures are, 0 … 1 (0 for other aspect ratios).
double similarity(const Fingerprints& a, const Fingerprints& b);

// A measured photo as the near-duplicate test sees it.
struct Measured {
  LookVector vector{};
  Fingerprints prints;
  double time = 0;  // camera time, ms; 0 when unknown
};

// Similarities by pair of indices into one list, computed once each.
class PairScores {
 public:
  double of(const std::vector<Measured>& photos, int i, int j);
  size_t computed() const { return scores_.size(); }

 private:
  std::map<std::pair<int, int>, double> scores_;
};

// The rule itself, for two photos `distance` apart in look, similarity r and
// camera times ta, tb (0: unknown).
bool nearDuplicateRule(double distance, double r, double ta, double tb, double e);

// `smDup`: photos i and j of the list are near-duplicates at grouping radius e.
bool nearDuplicate(const std::vector<Measured>& photos, int i, int j, double e, PairScores& scores);

}  // namespace qf::style
