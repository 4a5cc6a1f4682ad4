// The Selection section for a text and the text tool.
#include "engine/api/engine_state.h"

namespace qf::api {

void registerTextPanelActions(Actions& /*actions*/, Views& /*views*/) {}

}  // namespace qf::api
