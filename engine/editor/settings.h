#pragma once
// The settings object: one JSON object the shell keeps in its settings store.
// The engine reads it once at start-up, and every change answers the whole new
// object for the shell to write back; keys it does not know are kept as they are.
//
// Absent keys mean "use the default": the stored object is not filled with
// defaults, so a default that changes in a later version reaches every user
// who never chose a value. `setting()` reads a key with its default;
// `withDefaults()` gives the whole object as the page reads it.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/model/folds.h"

namespace qf::editor {

// The stored object made ready for this run: anything but an object starts
// from an empty one; the one-time migration (`m2`), the lists `z` and `f`
// completed and cleaned, and every known key whose stored value does not fit
// (wrong type, unknown choice) dropped so that its default applies; numbers
// out of range are brought into range.
nlohmann::json readSettings(const nlohmann::json& stored);

// The object with one key changed. Checks every key it knows and throws
// qf::Error, changing nothing, when the value does not fit; numbers out of
// range are brought into range. Null removes the key (back to its default).
nlohmann::json withSetting(const nlohmann::json& settings, const std::string& key, const nlohmann::json& value);

// The default of every key that has one (keys whose default is "absent" are
// not in it). `p` is left out too: it depends on the language (newZinePaper).
const nlohmann::json& settingDefaults();

// The stored value when set, else the default (null when neither).
nlohmann::json setting(const nlohmann::json& settings, const std::string& key);

// The settings with every default filled in (and `p` for that language).
nlohmann::json withDefaults(const nlohmann::json& settings, std::string_view langTag);

// Orientation for a new zine of this fold: the setting `o` when it is 'p' or
// 'l', otherwise (missing or auto) the fold's own.
char newZineOrientation(const nlohmann::json& settings, const model::Fold& fold);

// Paper for new zines: the setting `p`, or the default paper for the language.
std::string newZinePaper(const nlohmann::json& settings, std::string_view langTag);

// The first switched-on type face (the face new texts and spines start with).
std::string firstFont(const nlohmann::json& settings);

}  // namespace qf::editor
