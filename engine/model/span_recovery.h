#pragma once
// Zines saved before photos across two pages were linked: a spread (pages
// 2–3, 4–5, …) whose two frames show the same photo at the crops a drop
// across the join would give, or at the crops older versions gave, is linked
// again when the zine opens. A pair the user had moved stays two photos.
#include <array>
#include <string>
#include <vector>

#include "engine/model/spans.h"
#include "engine/model/uid.h"

namespace qf::model {

// A reading-order spread that may be one photo across both pages, with the
// key its link takes. Checked once the photo's size is known.
struct SpanCandidate {
  std::array<int, 2> pages{};  // page numbers
  std::string key;
};

// The spreads worth checking: both frames hold the same photo, neither has a
// link, a split, an own look or a cover mark.
std::vector<SpanCandidate> spanCandidates(const Zine& zine, long long now, Random& rnd);

// Links the candidates whose photo is loaded and whose crops match; answers
// those still waiting for their photo.
std::vector<SpanCandidate> recoverSpans(Zine& zine, const std::vector<SpanCandidate>& candidates,
                                        const SizeOf& sizeOf);

}  // namespace qf::model
