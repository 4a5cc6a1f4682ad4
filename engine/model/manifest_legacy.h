#pragma once
// Older forms of the manifest, each turned into today's form in one place
// before the reader sees it. Only forms that programs have written are here;
// each has a small fixture in tests/fixtures/manifests/.
#include <nlohmann/json.hpp>

namespace qf::model::legacy {

// The oldest files hold one sheet at the top level instead of `docs`.
// Answers the list of sheet objects: `docs` when it is a list, otherwise the
// whole object as one sheet.
nlohmann::json sheetsOf(const nlohmann::json& manifest);

// Spacing of sheets written before sheets had their own `pad`.
constexpr double padWhenMissing = 4;

// A side's `ink`: older zines keep a bare list of strokes per panel instead of
// {l, m}, and some wrote the panels as a list with holes instead of a map.
// Answers the map form (decimal keys → {l, m?}); throws nothing, leaving
// anything it does not recognise for the reader to refuse.
nlohmann::json inkForm(const nlohmann::json& ink);

// A stroke written with `points`, `width`, `color` and a boolean `marker`
// becomes `p`, `w`, `c` and `k` ("marker" when set, otherwise "pen").
nlohmann::json strokeForm(const nlohmann::json& stroke);


}  // namespace qf::model::legacy
