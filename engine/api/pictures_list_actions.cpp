// The Pictures list: its order, its own selection, removing photos.
#include "engine/api/engine_state.h"

namespace qf::api {

void registerPicturesListActions(Actions& /*actions*/, Views& /*views*/) {}

}  // namespace qf::api
