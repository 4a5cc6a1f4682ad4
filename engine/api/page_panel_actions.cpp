// The Page and Spine sections and the fold dialog.
#include "engine/api/engine_state.h"

namespace qf::api {

void registerPagePanelActions(Actions& /*actions*/, Views& /*views*/) {}

}  // namespace qf::api
