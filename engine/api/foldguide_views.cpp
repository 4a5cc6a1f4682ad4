// The fold guide's views: a fold variant's steps and folded zine, and where
// its panels are at a moment of the animation. Both are computed from the
// arguments alone, so the page may ask for any fold, open or not.
#include <nlohmann/json.hpp>

#include "engine/api/engine_state.h"
#include "engine/foldguide/fold_guide.h"

namespace qf::api {

using nlohmann::json;

void registerFoldGuideViews(Actions&, Views& views) {
  views["foldGuide"] = [](const json& args, const Engine::State&) -> json {
    auto m = foldguide::guideMotion(foldguide::guideParams(args));
    return m ? foldguide::guideJson(*m) : json(nullptr);
  };
  views["foldGuide.frame"] = [](const json& args, const Engine::State&) -> json {
    auto m = foldguide::guideMotion(foldguide::guideParams(args));
    if (!m) return nullptr;
    auto flip = args.find("flip");
    if (flip != args.end() && flip->is_number()) return foldguide::flipFrame(*m, flip->get<double>());
    auto t = args.find("t");
    return foldguide::guideFrame(*m, t != args.end() && t->is_number() ? t->get<double>() : 0);
  };
}

}  // namespace qf::api
