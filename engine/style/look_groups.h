#pragma once
// Grouping a batch of photos by look, and choosing the photos of one group:
// the densest photo seeds each group, which is then pulled towards its
// centre; near-duplicates are left out from the sharpest photo down.
#include <optional>
#include <vector>

#include "engine/style/near_duplicates.h"

namespace qf::style {

// The grouping radius for a strictness of 0 … 1 (5.2 down to 2.6).
double lookRadius(double strictness);

struct LookGroup {
  std::vector<int> members;  // indices into the batch
  LookVector centre{};
  bool likePictures = false;  // "Like your Pictures": near the photos already in the zine
};

// `smGroups`: with the mean vector of the zine's Pictures (when it holds at
// least two photos) a first group of the batch's photos near it, then up to
// six groups of at least three photos each.
std::vector<LookGroup> lookGroups(const std::vector<LookVector>& vectors, double e,
                                  const std::optional<LookVector>& picturesMean = std::nullopt);

struct Choice {
  std::vector<int> chosen;   // nearest the group's centre first
  std::vector<int> similar;  // left out as near-duplicates of a chosen photo
};

// `pick`: the group's photos, near-duplicates skipped when asked (the
// sharpest kept), nearest the centre first, at most `limit` (0: no limit).
Choice pickFromGroup(const std::vector<Measured>& photos, const std::vector<double>& sharpness, const LookGroup& group,
                     double e, bool skipDuplicates, int limit, PairScores& scores);

}  // namespace qf::style
