/*
 * Finds spreads whose two frames show one photo and links them again. spanCandidates needs no
 * photo sizes and gives each such spread a fresh key; recoverSpans then compares the crops with
 * the planned ones and calls placeSpan on a match. A pair whose photo size is not known yet is
 * handed back for a later call, while one that fails a check is dropped for good.
 */
#include "engine/model/span_recovery.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/model/reading_order.h"

namespace qf::model {

namespace {

constexpr double kSameCrop = 1e-7;

PageRef refOf(const Page& p) { return {p.z, p.si, p.i}; }

// A null frame answers false, so a page without a frame ends the check here.
bool plain(const Frame* f) { return f && !f->id.empty() && !f->split() && !f->span && !f->look && !f->mo; }

// The two pages of spread n (0: pages 2–3), when both are inner pages.
std::optional<std::array<PageRef, 2>> spreadPages(const std::vector<Page>& pages, const std::array<int, 2>& n) {
  const int total = static_cast<int>(pages.size());
  // The first and the last page never belong to a spread: with 8 pages, 2–3, 4–5 and 6–7 are
  // accepted.
  if (n[0] < 2 || n[1] != n[0] + 1 || n[1] > total - 1) return std::nullopt;
  return std::array<PageRef, 2>{refOf(pages[static_cast<size_t>(n[0] - 1)]),
                                refOf(pages[static_cast<size_t>(n[1] - 1)])};
}

// Both frames showing the same photo, unlinked and whole.
bool samePhoto(const Zine& zine, const std::array<PageRef, 2>& at) {
  const Frame* a = pageFrame(zine, at[0]);
  const Frame* b = pageFrame(zine, at[1]);
  return plain(a) && plain(b) && a->id == b->id;
}

bool cropIs(const Frame& f, double x, double y, double z) {
  return std::fabs(f.x - x) <= kSameCrop && std::fabs(f.y - y) <= kSameCrop && std::fabs(f.z - z) <= kSameCrop &&
         std::fabs(f.r) <= kSameCrop;
}

// The crops older versions gave: the two frames side by side at one height,
// the photo covering both.
bool olderDefault(const std::array<const Frame*, 2>& f, const std::array<SpanCrop, 2>& plan, double nw, double nh) {
  const double ratio[2] = {plan[0].width / plan[0].height, plan[1].width / plan[1].height};
  const double total = ratio[0] + ratio[1];
  for (size_t i = 0; i < 2; ++i) {
    // For two equal pages this gives 0.5 on the left and -0.5 on the right, which puts the photo's
    // centre on the join.
    const double x = (i == 0 ? 1 : -1) * ratio[1 - i] / (2 * ratio[i]);
    const double base = std::max(plan[i].width / nw, plan[i].height / nh);
    // The scale that covers both frames at height 1, brought to the real height and divided by the
    // frame's own cover scale. Two 100 by 100 frames and a 200 by 200 photo give 0.01 * 100 / 0.5
    // = 2.
    const double z = std::max(total / nw, 1 / nh) * plan[i].height / base;
    if (!cropIs(*f[i], x, 0, z)) return false;
  }
  return true;
}

}  // namespace

std::vector<SpanCandidate> spanCandidates(const Zine& zine, long long now, Random& rnd) {
  std::vector<SpanCandidate> out;
  const std::vector<Page> pages = zinePages(zine);
  for (int n = 2; n + 1 < static_cast<int>(pages.size()); n += 2) {
    std::array<int, 2> pair{n, n + 1};
    auto at = spreadPages(pages, pair);
    if (at && samePhoto(zine, *at)) out.push_back({pair, uid(now, rnd)});
  }
  return out;
}

std::vector<SpanCandidate> recoverSpans(Zine& zine, const std::vector<SpanCandidate>& candidates,
                                        const SizeOf& sizeOf) {
  std::vector<SpanCandidate> waiting;
  const std::vector<Page> pages = zinePages(zine);
  for (const SpanCandidate& c : candidates) {
    auto at = spreadPages(pages, c.pages);
    // Checked again because the frames may have changed since the candidates were collected.
    if (!at || !samePhoto(zine, *at)) continue;
    std::array<const Frame*, 2> f{pageFrame(zine, (*at)[0]), pageFrame(zine, (*at)[1])};
    std::optional<NaturalSize> n = sizeOf ? sizeOf(f[0]->id) : std::nullopt;
    // Written as a negated comparison so that a size that is not a number waits as well.
    if (!n || !(n->w > 0) || !(n->h > 0)) {
      waiting.push_back(c);
      continue;
    }
    auto plan = spanPlan(zine, *at, n->w, n->h);
    bool planned = cropIs(*f[0], plan[0].x, plan[0].y, plan[0].z) && cropIs(*f[1], plan[1].x, plan[1].y, plan[1].z);
    if (planned || olderDefault(f, plan, n->w, n->h)) placeSpan(zine, *at, f[0]->id, plan, c.key);
  }
  return waiting;
}

}  // namespace qf::model
