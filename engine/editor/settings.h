#pragma once
// The settings object: one JSON object the shell keeps in its settings store.
// The engine reads it once at start-up, and every change answers the whole new
// object for the shell to write back; keys it does not know are kept as they are.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/model/folds.h"

namespace qf::editor {

// The stored object made ready for this run: anything but an object starts
// from an empty one; the one-time migration (`m2`), the lists `z` and `f`
// completed and cleaned, an orientation other than p, l or auto dropped.
nlohmann::json readSettings(const nlohmann::json& stored);

// The object with one key changed. Checks the keys it knows (p, o, cps, z, f)
// and throws qf::Error, changing nothing, when the value does not fit.
nlohmann::json withSetting(const nlohmann::json& settings, const std::string& key, const nlohmann::json& value);

// Orientation for a new zine of this fold: the setting `o` when it is 'p' or
// 'l', otherwise (missing or auto) the fold's own.
char newZineOrientation(const nlohmann::json& settings, const model::Fold& fold);

// Paper for new zines: the setting `p`, or the default paper for the language.
std::string newZinePaper(const nlohmann::json& settings, std::string_view langTag);

}  // namespace qf::editor
