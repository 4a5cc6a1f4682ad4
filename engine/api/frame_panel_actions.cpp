// The Selection section for a frame part: crop sliders and buttons, border and corners.
#include "engine/api/engine_state.h"

namespace qf::api {

void registerFramePanelActions(Actions& /*actions*/, Views& /*views*/) {}

}  // namespace qf::api
