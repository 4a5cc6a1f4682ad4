/*
 * Gathers photo looks into groups by distance and picks the photos of one group to show.
 * lookGroups repeatedly takes the densest photo left in a shrinking pool, moves the group towards
 * its mean and removes its members. pickFromGroup then works on one such group; member indices
 * refer to the same batch order in the vectors, the measured photos and the sharpness list.
 */
#include "engine/style/look_groups.h"

#include <algorithm>
#include <numeric>

namespace qf::style {

namespace {

constexpr size_t kMostGroups = 6;
constexpr size_t kFewest = 3;
constexpr int kRefinements = 3;
constexpr double kLikeShare = 0.85;
constexpr double kRefineShare = 0.72;

LookVector meanOf(const std::vector<LookVector>& v, const std::vector<int>& members) {
  LookVector m{};
  for (int i : members)
    for (size_t k = 0; k < m.size(); ++k) m[k] += v[size_t(i)][k];
  // The divisor is at least 1, so an empty member list gives the zero vector instead of dividing
  // by zero.
  for (double& x : m) x /= std::max<size_t>(1, members.size());
  return m;
}

}  // namespace

double lookRadius(double strictness) { return 5.2 - 2.6 * std::clamp(strictness, 0.0, 1.0); }

std::vector<LookGroup> lookGroups(const std::vector<LookVector>& v, double e,
                                  const std::optional<LookVector>& picturesMean) {
  std::vector<LookGroup> groups;
  // This group neither takes photos out of the pool nor counts towards kMostGroups, so its members
  // can appear again in a later group.
  if (picturesMean) {
    LookGroup like;
    like.likePictures = true;
    for (int i = 0; i < static_cast<int>(v.size()); ++i)
      if (lookDistance(v[size_t(i)], *picturesMean) <= kLikeShare * e) like.members.push_back(i);
    if (!like.members.empty()) {
      like.centre = meanOf(v, like.members);
      groups.push_back(std::move(like));
    }
  }
  std::vector<int> pool(v.size());
  std::iota(pool.begin(), pool.end(), 0);
  size_t formed = 0;
  while (formed < kMostGroups && pool.size() >= kFewest) {
    // The densest photo: most neighbours within e, then the closest ones.
    int seed = -1;
    size_t bestCount = 0;
    double bestSum = 0;
    for (int i : pool) {
      size_t count = 0;
      double sum = 0;
      // i is compared with itself too, so kFewest = 3 asks for two other photos nearby.
      for (int j : pool) {
        double d = lookDistance(v[size_t(i)], v[size_t(j)]);
        if (d <= e) ++count, sum += d;
      }
      if (count > bestCount || (count == bestCount && sum < bestSum)) seed = i, bestCount = count, bestSum = sum;
    }
    if (bestCount < kFewest) break;
    LookGroup g;
    for (int j : pool)
      if (lookDistance(v[size_t(seed)], v[size_t(j)]) <= e) g.members.push_back(j);
    g.centre = meanOf(v, g.members);
    for (int round = 0; round < kRefinements; ++round) {
      std::vector<int> near;
      // Candidates come from the whole pool, not just the current members, so the group can gain
      // photos the seed did not reach. With too few near, the previous members and centre stand.
      for (int j : pool)
        if (lookDistance(g.centre, v[size_t(j)]) <= kRefineShare * e) near.push_back(j);
      if (near.size() < kFewest) break;
      g.members = std::move(near);
      g.centre = meanOf(v, g.members);
    }
    pool.erase(std::remove_if(pool.begin(), pool.end(),
                              [&](int j) { return std::find(g.members.begin(), g.members.end(), j) != g.members.end(); }),
               pool.end());
    groups.push_back(std::move(g));
    ++formed;
  }
  return groups;
}

Choice pickFromGroup(const std::vector<Measured>& photos, const std::vector<double>& sharpness, const LookGroup& group,
                     double e, bool skipDuplicates, int limit, PairScores& scores) {
  Choice c;
  std::vector<int> kept;
  if (skipDuplicates) {
    std::vector<int> bySharp = group.members;
    std::stable_sort(bySharp.begin(), bySharp.end(),
                     [&](int a, int b) { return sharpness[size_t(a)] > sharpness[size_t(b)]; });
    // Each photo is tested only against sharper or equally sharp ones already kept; equal
    // sharpness keeps member order.
    for (int i : bySharp) {
      bool dup = std::any_of(kept.begin(), kept.end(), [&](int k) { return nearDuplicate(photos, k, i, e, scores); });
      (dup ? c.similar : kept).push_back(i);
    }
  } else {
    kept = group.members;
  }
  std::stable_sort(kept.begin(), kept.end(), [&](int a, int b) {
    return lookDistance(photos[size_t(a)].vector, group.centre) < lookDistance(photos[size_t(b)].vector, group.centre);
  });
  // Photos cut by the limit are not added to similar.
  if (limit > 0 && kept.size() > size_t(limit)) kept.resize(size_t(limit));
  c.chosen = std::move(kept);
  return c;
}

}  // namespace qf::style
