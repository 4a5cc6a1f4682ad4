#pragma once
// The rules of a zine's versions (`v/<t>.json`): which files are versions,
// when one is due, when a new one would repeat the newest, and which are
// pruned. Times are ms since 1970, handed in by the caller.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/model/zine.h"

namespace qf::store {

inline constexpr size_t kMaxVersions = 20;
inline constexpr long long kVersionMaxAgeMs = 30LL * 24 * 60 * 60 * 1000;
inline constexpr long long kAutoVersionEveryMs = 30LL * 60 * 1000;
// Opening the Filters window again and again makes one version, not many.
inline constexpr long long kFiltersVersionGapMs = 5LL * 60 * 1000;
// The longest side of a version's side picture, in pixels.
inline constexpr int kVersionPicturePx = 300;

// The time a version file's name carries: all digits, then ".json";
// anything else in v/ is not a version.
std::optional<long long> versionFileTime(std::string_view name);

// Why a version was taken: "open", "auto", "fill", "fx" or "restore".
bool isVersionReason(std::string_view why);

// Two manifests with the same name, sheets, zine look and photo files in
// order make the same version: a new one equal to the newest is not written.
bool sameVersionContents(const nlohmann::json& a, const nlohmann::json& b);

// The times to remove once a version at `now` joins `times` (which may hold
// it): newest first, every one from the twenty-first on and every one older
// than thirty days. The newest of all always stays.
std::vector<long long> versionsToPrune(std::vector<long long> times, long long now);

// How many side pictures each sheet of a version's manifest has (one per
// side of its fold's variant; one for a sheet that names no known fold).
std::vector<size_t> versionSheetSides(const nlohmann::json& man);

// The editing clock takes a version when the latest is thirty minutes old.
bool autoVersionDue(long long latest, long long now);

// The version of `zine` as it is at `now` (its pictures left empty for the
// caller): null when it is not taken, because the zine has no lasting id or
// no photos (a restore is always taken) or a Filters version was taken less
// than five minutes ago (`lastFilters`).
nlohmann::json versionRecord(const model::Zine& zine, std::string_view why, long long now,
                             std::optional<long long> lastFilters);

// The version of a store manifest as it is on disk (zine.json), with its
// lasting id `zid` and no pictures: what the command line keeps before it
// restores a version over it.
nlohmann::json versionOfManifest(nlohmann::json man, const std::string& zid, std::string_view why, long long now);

}  // namespace qf::store
