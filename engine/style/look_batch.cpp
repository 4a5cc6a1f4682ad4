/*
 * Sorts a batch of measured photos into named looks and picks photos from the chosen one. begin
 * sizes the lists, measure and measureKept fill them, and looks can then run again for each change
 * of settings, handing the same scores_ to every pick. Inside looks the measured photos are first
 * numbered without gaps, and the groups are turned back to batch indices before the pick.
 * groupNames sets each group against the whole batch to find its words, and groupPalette blends
 * the colours of its members.
 */
#include "engine/style/look_batch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/i18n/tx.h"

namespace qf::style {

namespace {

BatchPhoto measured(std::span<const std::uint8_t> rgba, int w, int h, double time) {
  BatchPhoto p;
  p.features = lookFeatures(rgba, w, h);
  p.measured = {lookVector(p.features), fingerprints(rgba, w, h), time};
  return p;
}

std::string hex(const std::array<double, 3>& rgb) {
  // Eight characters hold "#", six digits and the closing null; the clamps keep each channel to
  // two digits.
  char out[8];
  std::snprintf(out, sizeof out, "#%02X%02X%02X", static_cast<int>(std::lround(std::clamp(rgb[0], 0.0, 255.0))),
                static_cast<int>(std::lround(std::clamp(rgb[1], 0.0, 255.0))),
                static_cast<int>(std::lround(std::clamp(rgb[2], 0.0, 255.0))));
  return out;
}

std::string capitalised(std::string s) {
  // Only a plain a to z is raised; a word starting with another character, such as an accented
  // letter, stays as it is.
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

}  // namespace

void LookBatch::begin(int count) {
  // kept_ is left alone, as its photos are found by id and not by batch index. The scores go,
  // because an index now means another file.
  photos_.assign(static_cast<size_t>(std::max(0, count)), std::nullopt);
  measured_.assign(photos_.size(), Measured{});
  scores_ = PairScores{};
}

const BatchPhoto& LookBatch::measure(int index, std::span<const std::uint8_t> rgba, int w, int h, double time) {
  // at throws std::out_of_range for an index outside the batch. The returned reference points into
  // photos_, so it must not be used after the next begin.
  auto& slot = photos_.at(static_cast<size_t>(index));
  slot = measured(rgba, w, h, time);
  // This copy has to follow the slot, since pickFromGroup is given measured_ and not photos_.
  measured_[static_cast<size_t>(index)] = slot->measured;
  return *slot;
}

const BatchPhoto& LookBatch::measureKept(const std::string& id, std::span<const std::uint8_t> rgba, int w, int h) {
  // The right side is evaluated first, so a picture that throws leaves no empty entry under its
  // id.
  return kept_[id] = measured(rgba, w, h, 0);
}

BatchLooks LookBatch::looks(double strictness, const std::vector<std::string>& keptIds, int group, bool skipDuplicates,
                            int limit) {
  const double e = lookRadius(strictness);
  // readable[k] is the batch index of the k-th measured photo: with file 1 of 3 unread it holds 0
  // and 2. vectors and features keep the same order.
  std::vector<int> readable;
  std::vector<LookVector> vectors;
  std::vector<LookFeatures> features;
  for (int i = 0; i < size(); ++i)
    if (photos_[size_t(i)]) {
      readable.push_back(i);
      vectors.push_back(photos_[size_t(i)]->measured.vector);
      features.push_back(photos_[size_t(i)]->features);
    }
  std::optional<LookVector> keptMean;
  std::vector<const BatchPhoto*> keptNow;
  for (const std::string& id : keptIds)
    if (auto it = kept_.find(id); it != kept_.end()) keptNow.push_back(&it->second);
  // Ids without a measurement are left out of the mean but still count toward the two needed here.
  if (keptIds.size() >= 2 && !keptNow.empty()) {
    LookVector m{};
    for (const BatchPhoto* p : keptNow)
      for (size_t k = 0; k < m.size(); ++k) m[k] += p->measured.vector[k] / keptNow.size();
    keptMean = m;
  }
  std::vector<LookGroup> groups = lookGroups(vectors, e, keptMean);
  // Names have to be made while members still index features, before the loop below rewrites them.
  std::vector<std::string> names = groupNames(features, groups);
  BatchLooks out;
  for (size_t g = 0; g < groups.size(); ++g) {
    NamedGroup ng;
    std::vector<const LookFeatures*> members;
    for (int& m : groups[g].members) {
      members.push_back(&features[size_t(m)]);
      m = readable[size_t(m)];  // from now on, batch indices
    }
    ng.palette = groupPalette(members);
    ng.name = names[g];
    ng.group = std::move(groups[g]);
    out.groups.push_back(std::move(ng));
  }
  // With no groups, group stays -1 and choice keeps its default.
  if (out.groups.empty()) return out;
  out.group = group >= 0 && group < static_cast<int>(out.groups.size()) ? group : 0;
  // As long as the whole batch, because members are batch indices by now; unread files keep 0.
  std::vector<double> sharpness(photos_.size(), 0);
  for (int i : readable) sharpness[size_t(i)] = photos_[size_t(i)]->features.sharp;
  out.choice = pickFromGroup(measured_, sharpness, out.groups[size_t(out.group)].group, e, skipDuplicates, limit, scores_);
  return out;
}

std::vector<std::string> groupNames(const std::vector<LookFeatures>& batch, const std::vector<LookGroup>& groups) {
  struct Word {
    double LookFeatures::*field;
    const char* up;
    const char* down;  // nullptr: no word that way
    bool colour;
  };
  static const Word kWords[] = {
      {&LookFeatures::Lm, "bright", "dark", false},     {&LookFeatures::Ls, "punchy", "soft", false},
      {&LookFeatures::Cm, "colourful", "muted", true},  {&LookFeatures::bm, "warm", "cool", true},
      {&LookFeatures::p02, "faded", nullptr, false},    {&LookFeatures::am, "rosy", "green-tinted", true},
  };
  constexpr double kStandsOut = 0.35;
  // Mean and spread of one feature over the batch. A spread of 0 is replaced by 1, so that equal
  // photos do not lead to a division by zero below.
  auto stats = [&](double LookFeatures::*f) {
    double s = 0, s2 = 0;
    for (const LookFeatures& x : batch) s += x.*f, s2 += x.*f * (x.*f);
    double n = std::max<size_t>(1, batch.size()), m = s / n;
    double sd = std::sqrt(std::max(0.0, s2 / n - m * m));
    return std::pair{m, sd > 0 ? sd : 1.0};
  };
  std::vector<std::vector<std::string>> words(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].likePictures) continue;
    auto mean = [&](double LookFeatures::*f) {
      double s = 0;
      for (int m : groups[g].members) s += batch[size_t(m)].*f;
      return s / std::max<size_t>(1, groups[g].members.size());
    };
    bool mono = mean(&LookFeatures::mono) > 0.8;
    if (mono) words[g].push_back(tx("black & white"));
    std::vector<std::pair<double, std::string>> found;
    for (const Word& w : kWords) {
      if (mono && w.colour) continue;
      auto [m, sd] = stats(w.field);
      // With a batch mean of 0.5 and a spread of 0.1, a group mean of 0.6 gives z = 1 and earns a
      // word; 0.53 gives 0.3 and earns none.
      double z = (mean(w.field) - m) / sd;
      const char* word = z > 0 ? w.up : w.down;
      if (std::abs(z) > kStandsOut && word) found.push_back({std::abs(z), tx(word)});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& f : found) words[g].push_back(f.second);
    if (words[g].empty()) words[g].push_back(tx("natural"));
  }
  std::vector<std::string> names(groups.size());
  auto head = [&](size_t g, size_t n) {
    std::string s;
    for (size_t k = 0; k < std::min(n, words[g].size()); ++k) s += (k ? " · " : "") + words[g][k];
    return s;
  };
  for (size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].likePictures) {
      names[g] = tx("Like your Pictures");
      continue;
    }
    // Takes as few words as tell the group apart, four at most. Groups with "warm", "punchy" and
    // "warm", "soft" agree at n = 1, so both go on to 2 and become "Warm · punchy" and "Warm ·
    // soft".
    size_t n = 1;
    for (; n < std::min<size_t>(4, words[g].size()); ++n) {
      bool unique = true;
      for (size_t o = 0; o < groups.size(); ++o)
        if (o != g && !groups[o].likePictures && head(o, n) == head(g, n)) unique = false;
      if (unique) break;
    }
    names[g] = capitalised(head(g, std::min<size_t>(n, 4)));
  }
  // A name already used gets " 2", " 3", …
  for (size_t g = 0; g < names.size(); ++g) {
    // Earlier names may already carry a number, hence the prefix test: for a third "Natural", both
    // "Natural" and "Natural 2" count, which gives "Natural 3".
    int seen = 1;
    for (size_t o = 0; o < g; ++o)
      if (names[o] == names[g] || names[o].rfind(names[g] + " ", 0) == 0) ++seen;
    if (seen > 1) names[g] += " " + std::to_string(seen);
  }
  return names;
}

// Colours are averaged by share. If two members have 0.5 and 0.1 in one bin, with red 200 and 80,
// the bin's red is (100 + 8) / 0.6 = 180 and its weight 0.6 / 2 = 0.3, each member's shares adding
// up to 1.
std::vector<Swatch> groupPalette(const std::vector<const LookFeatures*>& members) {
  std::array<double, kPaletteBins> weight{};
  std::array<std::array<double, 3>, kPaletteBins> colour{};
  double total = 0;
  for (const LookFeatures* f : members)
    for (int b = 0; b < kPaletteBins; ++b) {
      const PaletteBin& bin = f->palette[size_t(b)];
      weight[size_t(b)] += bin.share;
      for (int k = 0; k < 3; ++k) colour[size_t(b)][size_t(k)] += bin.share * bin.rgb[size_t(k)];
      total += bin.share;
    }
  std::vector<Swatch> out;
  for (int b = 0; b < kPaletteBins; ++b) {
    double share = total > 0 ? weight[size_t(b)] / total : 0;
    // This also keeps empty bins from the division below. What is dropped here or after the sixth
    // is not shared out again, so the weights may add up to less than 1.
    if (share <= 0.02) continue;
    std::array<double, 3> rgb{};
    for (int k = 0; k < 3; ++k) rgb[size_t(k)] = colour[size_t(b)][size_t(k)] / weight[size_t(b)];
    out.push_back({hex(rgb), share});
  }
  std::stable_sort(out.begin(), out.end(), [](const Swatch& a, const Swatch& b) { return a.weight > b.weight; });
  if (out.size() > 6) out.resize(6);
  return out;
}

}  // namespace qf::style
