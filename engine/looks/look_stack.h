#pragma once
// Stacks of looks and which one a photo gets. A stack (the model's `Look`,
// always in normal form) lives on the zine, on a sheet ("own", or "off" for
// none) or on one photo in a frame; the photo's own look wins, then the
// sheet's, then the zine's.
#include <string>

#include "engine/model/zine.h"

namespace qf::looks {

// Switched on with at least one entry of strength above 0.
bool inForce(const model::Look& stack);
// The JSON text of the list of [p, a] of the entries with strength above 0,
// in order: equal keys give equal tables and equal filtered copies.
std::string stackKey(const model::Look& stack);
// In mode "some", the photos the stack leaves out.
bool leftOut(const model::Look& stack, const std::string& photoId);
// An entry's strength, min(1, a), 0 when missing.
double strength(const nlohmann::json& entry);

// The stack stored for a sheet: its own, none for "off", else the zine's.
const model::Look* sheetStack(const model::Zine& zine, const model::Sheet& sheet);
// The stack a photo in a frame part is drawn with, or none: the part's own
// look while it still holds that photo (switched off or at strength 0 it
// shows the photo as it is, never the sheet's), else the sheet's stack
// unless it leaves the photo out; none when that stack is not in force.
const model::Look* photoStack(const model::Zine& zine, const model::Sheet& sheet, const model::Frame& part);

}  // namespace qf::looks
