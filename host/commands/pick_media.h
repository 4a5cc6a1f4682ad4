#pragma once
// qz_pick_media: the window's picker for photos, PDFs and whole folders, then
// the walk of what was chosen, off the main thread.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/bridge/app_state.h"

namespace qf::host {

// Called on a worker thread: the paths the user chose, in the picker's
// order, or nullopt when nothing was chosen. The picker itself runs on the
// main thread; this waits for it.
std::optional<std::vector<std::string>> askForMedia(AppState& state);

// The command's answer for what was chosen: null for nothing, else the
// (possibly empty) array of media records.
nlohmann::json pickedMediaAnswer(const std::optional<std::vector<std::string>>& picked);


}  // namespace qf::host
