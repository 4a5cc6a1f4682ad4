#pragma once
// A batch of photos measured for Match one style: each photo's look and
// fingerprints, the looks of the photos already in Pictures, and the pair
// similarities, kept while the window is open so that moving the
// strictness slider never compares the same two pictures twice.
#include <cstdint>
#include <map>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include "engine/style/look_groups.h"

namespace qf::style {

struct BatchPhoto {
  LookFeatures features;
  Measured measured;
};

struct Swatch {
  std::string colour;  // #RRGGBB
  double weight = 0;   // share of the group's palette
};

struct NamedGroup {
  LookGroup group;
  std::string name;
  std::vector<Swatch> palette;
};

struct BatchLooks {
  std::vector<NamedGroup> groups;
  int group = -1;  // the group shown chosen
  Choice choice;
};

class LookBatch {
 public:
  // A new batch of `count` files; nothing measured yet.
  void begin(int count);
  int size() const { return static_cast<int>(photos_.size()); }
  // Measures file `index` of the batch from its small copy.
  const BatchPhoto& measure(int index, std::span<const std::uint8_t> rgba, int w, int h, double time);
  // A photo already in Pictures, by id.
  const BatchPhoto& measureKept(const std::string& id, std::span<const std::uint8_t> rgba, int w, int h);
  const std::optional<BatchPhoto>& at(int index) const { return photos_.at(static_cast<size_t>(index)); }
  const std::map<std::string, BatchPhoto>& kept() const { return kept_; }

  // Groups of the measured photos (indices into the batch) and the choice
  // for `group` (-1: the first). `keptIds`: the photos now in Pictures.
  BatchLooks looks(double strictness, const std::vector<std::string>& keptIds, int group, bool skipDuplicates,
                   int limit);

 private:
  std::vector<std::optional<BatchPhoto>> photos_;
  std::map<std::string, BatchPhoto> kept_;
  std::vector<Measured> measured_;  // by batch index; those not read stay empty
  PairScores scores_;                // by batch index
};

// `smNames`: a name for each group from how its look stands out of the
// batch's ("Warm · Punchy", "Black & white", "Natural"), each different.
std::vector<std::string> groupNames(const std::vector<LookFeatures>& batch, const std::vector<LookGroup>& groups);

// `smPal`: the group's palette, its six heaviest colours.
std::vector<Swatch> groupPalette(const std::vector<const LookFeatures*>& members);

}  // namespace qf::style
