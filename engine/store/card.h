#pragma once
// card.json: everything the lists show of a zine without opening it, and
// the library entry a listing makes of it.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/model/zine.h"

namespace qf::store {

// {n, m, source?, th, tc, inf}. `saved` is the manifest's capture time; th
// and tc are the pictures the page drew (empty when drawing failed).
nlohmann::json cardJson(const model::Zine& zine, long long saved, const std::string& th, const std::string& tc);

// The card's pictures show the first sheet: they need drawing again only
// when this text differs from the one they were drawn for.
std::string cardPicturesKey(const model::Zine& zine);

// How the page draws the card's pictures of the zine's first sheet: `th`
// {width, height} of side 0 with its longest side 520 px; `tc` {side, panel,
// px, w, h} of the cover (the page with the lowest reading rank) upright with
// its longest side 720 px, or null. Null altogether when there is no sheet.
nlohmann::json cardPicturesPlan(const model::Zine& zine);

// What the lists know of the zine in folder `zid`: {zid, deleted, source, n,
// fn, m, t, tc, inf, src: "z"}. Missing card fields read as empty values.
nlohmann::json libraryEntry(const std::string& zid, const nlohmann::json& card);

}  // namespace qf::store
