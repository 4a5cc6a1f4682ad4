#pragma once
// The drawings the engine makes on request, by "what": the route behind
// Engine::draw and Engine::drawList (see engine.h for the requests).
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/api/engine_state.h"
#include "engine/draw/painter.h"
#include "engine/draw/side_drawing.h"

namespace qf::api {

// The photos the caller can draw, as the page sends them:
// {id: {full: {w, h}, preview?: {w, h}, thumbnail?: {w, h}, previewPending?}}.
// Entries without a usable full size are refused.
draw::ImageTable imageTableArg(const nlohmann::json& a, const char* key);

// What a drawing of a whole side learnt that the editor keeps for hit tests.
struct SideLearnt {
  int sheet = -1, side = -1;
  double u = 0;  // pixels per millimetre
  std::vector<draw::BoxSize> textBoxes;
};

// Draws what the request names; throws qf::Error for a request that names
// nothing drawable or sizes out of range, before anything is drawn. A side
// drawn for editing answers what it learnt.
std::optional<SideLearnt> drawRequest(draw::Painter& p, const nlohmann::json& req, const Engine::State& st);

}  // namespace qf::api
