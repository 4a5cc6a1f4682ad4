// The engine as the page sees it. The page replays draw lists on its own
// canvases, so no painter crosses this boundary.
#include <emscripten/bind.h>

#include "engine/api/engine.h"

EMSCRIPTEN_BINDINGS(quirefold_engine) {
  emscripten::class_<qf::Engine>("Engine")
      .constructor<>()
      .function("dispatch", &qf::Engine::dispatch)
      .function("view", &qf::Engine::view)
      .function("drawList", &qf::Engine::drawList);
}
