#pragma once
// The .zine project file at the front door: which preview pages the caller
// must draw (view zinePlan), writing the file from them and the photos'
// bytes (zineBlob), and reading one back (zineRead).
#include <cstdint>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/api/engine_state.h"
#include "engine/output/range_source.h"

namespace qf::api {


// Answers {redraw: true} (and leaves `out` empty) when a preview is still to
// draw because the zine changed since its plan; otherwise the file in `out`
// and {type, th, tc, info}.
nlohmann::json zineBlobCall(Engine::State& st, const nlohmann::json& request, std::span<const std::uint8_t> bytes,
                            std::vector<std::uint8_t>& out);
// {manifest, photos: [{n}]} with the photos' bytes joined in `out` (full only).
nlohmann::json zineReadCall(const output::RangeSource& file, bool full, std::vector<std::uint8_t>& out);

}  // namespace qf::api
