/*
 * Makes a zine's card, plans the card's two pictures and turns a stored card into a list entry.
 * `cardPicturesKey` tells whether the pictures are out of date and `cardPicturesPlan` gives the
 * sizes to draw them at; the drawn results come back as `th` and `tc` of `cardJson`.
 * `libraryEntry` works from the card alone, so listing needs no zine.
 */
#include "engine/store/card.h"

#include <cmath>

#include "engine/draw/side_drawing.h"
#include "engine/model/manifest.h"
#include "engine/model/reading_order.h"
#include "engine/model/sig.h"

namespace qf::store {

using nlohmann::json;

namespace {

// A null field reads like a missing one, so both give the fallback.
json field(const json& card, const char* key, json fallback) {
  auto it = card.find(key);
  return it == card.end() || it->is_null() ? fallback : *it;
}

}  // namespace

json cardJson(const model::Zine& zine, long long saved, const std::string& th, const std::string& tc) {
  json card = {{"n", zine.name.empty() ? std::string("Untitled zine") : zine.name},
               {"m", saved},
               {"th", th},
               {"tc", tc},
               {"inf", model::summaryJson(zine)}};
  // Left out when empty; `libraryEntry` then reports it as null.
  if (!zine.source.empty()) card["source"] = zine.source;
  return card;
}

std::string cardPicturesKey(const model::Zine& zine) {
  if (zine.sheets.empty()) return "";
  // Covers the whole first sheet and `fx`, so a change on a later sheet alone leaves the key the
  // same.
  json key = {{"s", model::sheetJson(zine.sheets.front())}, {"f", zine.fx}};
  return model::canonical(key).dump();
}

json cardPicturesPlan(const model::Zine& zine) {
  if (zine.sheets.empty()) return nullptr;
  const model::Sheet& s = zine.sheets.front();
  constexpr double thumbPx = 520, coverPx = 720;
  // Scales the longer side to 520: a sheet of 1000 × 500 has k = 0.52 and gives 520 × 260.
  double k = thumbPx / std::max(s.pw, s.ph);
  json th = {{"width", std::lround(s.pw * k)}, {"height", std::lround(s.ph * k)}};
  json tc = nullptr;
  const model::Page* cover = nullptr;
  // Held in a variable because `cover` points into it until the plan is built.
  std::vector<model::Page> pages = model::sheetPages(s);
  // On equal rank the strict comparison keeps the earlier page. With no pages `cover` stays null,
  // and so does `tc`.
  for (const model::Page& p : pages)
    if (!cover || p.r < cover->r) cover = &p;
  if (cover) {
    draw::PageSurface size = draw::pageSize(s, cover->si, cover->i, coverPx);
    tc = {{"side", cover->si}, {"panel", cover->i}, {"px", coverPx}, {"w", size.w}, {"h", size.h}};
  }
  return {{"th", th}, {"tc", tc}};
}

json libraryEntry(const std::string& zid, const json& card) {
  json name = field(card, "n", "");
  return {{"zid", zid},
          {"deleted", field(card, "deleted", nullptr)},
          {"source", field(card, "source", nullptr)},
          {"n", name},
          {"fn", name},
          {"m", field(card, "m", 0)},
          {"t", field(card, "th", "")},
          {"tc", field(card, "tc", "")},
          {"inf", field(card, "inf", json::object())},
          {"src", "z"}};
}

}  // namespace qf::store
