// The read-only views behind the start page's shelf, the Projects page and
// bringing zines in and out of the store. The page lists the store and
// hands the entries over; these answer what the lists show and what the
// files become, and never touch the open zines.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/draw/side_drawing.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/library/block_colour.h"
#include "engine/library/card_lines.h"
#include "engine/library/import_key.h"
#include "engine/library/import_question.h"
#include "engine/library/library_entry.h"
#include "engine/library/library_rename.h"
#include "engine/library/projects_list.h"
#include "engine/library/recently_deleted.h"
#include "engine/library/shelf.h"
#include "engine/library/spread_choice.h"
#include "engine/library/zine_file_name.h"
#include "engine/model/manifest.h"
#include "engine/model/reading_order.h"

namespace qf::api {

using nlohmann::json;

namespace {

// The offset of the user's local time from UTC, minutes east (the page's
// -Date.getTimezoneOffset()); absent: UTC.
int tzArg(const json& args) {
  const json& tz = member(args, "tz");
  if (tz.is_null()) return 0;
  double v = numberArg(args, "tz");
  if (v < -1440 || v > 1440) throw Error(tx("Argument {0} is out of range.", {"tz"}));
  return static_cast<int>(v);
}

std::optional<long long> optionalTime(const json& args, const char* key) {
  return library::timeField(member(args, key));
}

std::string optionalString(const json& args, const char* key) {
  const json& v = member(args, key);
  return v.is_string() ? v.get<std::string>() : std::string();
}

const char* pictureName(library::ShelfPicture p) {
  switch (p) {
    case library::ShelfPicture::spread: return "spread";
    case library::ShelfPicture::cover: return "cover";
    case library::ShelfPicture::thumb: return "thumb";
    default: return "letter";
  }
}

json block(const library::LibraryEntry& e) {
  return {{"letter", library::blockLetter(e.name)}, {"colour", library::pjCol(e.name)}};
}

json shelfView(const json& args, const Engine::State&) {
  std::vector<library::LibraryEntry> entries = library::libraryEntries(member(args, "live"), json());
  std::optional<library::RememberedSpread> spread;
  if (const json& s = member(args, "spread"); s.is_object()) {
    library::RememberedSpread r;
    r.key = optionalString(s, "key");
    r.n = static_cast<int>(indexArgOr(s, "n", 0));
    const json& images = member(s, "images");
    r.images = (images.is_array() && !images.empty()) || (images.is_boolean() && images.get<bool>());
    r.time = library::timeField(member(s, "time")).value_or(0);
    spread = r;
  }
  json out = json::array();
  for (const library::ShelfCard& c : library::shelfCards(entries, spread, nowArg(args), tzArg(args))) {
    const library::LibraryEntry& e = entries[c.entry];
    json card = block(e);
    card.update({{"zid", e.zid},
                 {"name", e.name},
                 {"title", tx("Open {0}", {e.name})},
                 {"picture", pictureName(c.picture)},
                 {"when", c.when}});
    if (out.empty()) card.update({{"resume", c.resume}, {"page", c.page}, {"label", c.label}, {"button", c.button}});
    out.push_back(std::move(card));
  }
  return out;
}

json projectsView(const json& args, const Engine::State&) {
  std::vector<library::LibraryEntry> entries = library::libraryEntries(member(args, "live"), member(args, "deleted"));
  library::ProjectsQuery q;
  q.group = library::groupNamed(stringArg(args, "group"));
  q.search = optionalString(args, "search");
  q.byName = flagArgOr(args, "byName", false);
  library::ProjectsList list = library::projectsList(entries, q);
  long long now = nowArg(args);
  int tz = tzArg(args);
  json cards = json::array();
  for (size_t i : list.shown) {
    const library::LibraryEntry& e = entries[i];
    json card = block(e);
    card.update({{"zid", e.zid},
                 {"name", e.name},
                 {"trashed", e.trashed},
                 {"title", e.trashed ? tx("Restore") : tx("Open {0}", {e.name})},
                 {"when", library::cardWhen(e, now, tz)},
                 {"detail", library::cardDetail(e)}});
    cards.push_back(std::move(card));
  }
  return {{"cards", std::move(cards)},
          {"counts", {{"all", list.all}, {"recent", list.recent}, {"deleted", list.deleted}}},
          {"empty", list.empty}};
}

// The page in view of the zine being edited and the pages of its spread, to
// draw for the shelf; null when no zine is being edited, it is not in the
// store yet (nothing to come back to) or it has no page.
json spreadView(const json& args, const Engine::State& st) {
  const model::Zine* z = st.editor.currentZine();
  if (!z || z->storeId.empty() || z->sa < 0 || z->sa >= static_cast<int>(z->sheets.size()) ||
      st.editor.startPageShown())
    return nullptr;
  const model::Sheet* sheet = &z->sheets[static_cast<size_t>(z->sa)];
  library::EditorSpot spot;
  spot.sheet = z->sa;
  spot.side = sheet->shownSide;
  if (st.editor.work.sel.isPart()) spot.panel = st.editor.work.sel.panel;
  if (!member(args, "visible").is_null()) spot.visible = static_cast<int>(indexArg(args, "visible"));
  std::vector<model::Page> pages = model::zinePages(*z);
  std::optional<int> n = library::pageInView(pages, spot);
  if (!n) return nullptr;
  json shown = json::array();
  for (int k : library::spreadPages(*n, static_cast<int>(pages.size()))) {
    const model::Page& p = pages[static_cast<size_t>(k - 1)];
    draw::PageSurface size =
        draw::pageSize(z->sheets[static_cast<size_t>(p.z)], p.si, p.i, library::kSpreadPagePx);
    shown.push_back({{"sheet", p.z}, {"side", p.si}, {"panel", p.i}, {"number", p.n}, {"w", size.w}, {"h", size.h}});
  }
  return {{"key", z->storeId}, {"n", *n}, {"px", library::kSpreadPagePx}, {"pages", std::move(shown)}};
}

// The open zines come from the engine's own state; the stored ones from the
// listing the page hands over ({zid, source}).
json importView(const json& args, const Engine::State& st) {
  std::vector<library::KeptZine> kept;
  for (const model::Zine& z : st.editor.zines()) kept.push_back({z.storeId, z.source, true});
  const json& list = member(args, "stored");
  if (!list.is_null() && !list.is_array()) throw Error(tx("Argument {0} must be a list.", {"stored"}));
  if (list.is_array())
    for (const json& k : list) kept.push_back({optionalString(k, "zid"), optionalString(k, "source"), false});
  json out = json::array();
  for (const library::ImportCandidate& c :
       library::importCandidates(stringArg(args, "fingerprint"), optionalString(args, "id"), kept))
    out.push_back({{"zid", c.zid}, {"open", c.open}, {"byFingerprint", c.byFingerprint}});
  return out;
}

// The contents key of a manifest, or of an open zine as it stands.
// With `name`, the manifest's own name gives way to it: a file brought in
// under a free name ("… copy") still holds the same zine as that import.
json contentsView(const json& args, const Engine::State& st) {
  if (const json& m = member(args, "manifest"); !m.is_null()) {
    if (!member(args, "name").is_string() || !m.is_object()) return library::contentsKey(m);
    json renamed = m;
    renamed["name"] = args["name"];
    return library::contentsKey(renamed);
  }
  long zi = indexArgOr(args, "zine", -1);
  if (zi < -1 || zi > 1000000) throw Error(tx("No such zine."));
  return library::contentsKey(model::manifestJson(st.editor.zineAt(static_cast<int>(zi)), 0));
}

json sameZineView(const json& args, const Engine::State&) {
  library::SameZineQuestion q = library::sameZineQuestion(
      stringArg(args, "name"), optionalTime(args, "fileTime"), optionalTime(args, "zineTime"), tzArg(args));
  return {{"title", q.title}, {"message", q.message}, {"cancel", q.cancel}, {"copy", q.copy}, {"open", q.open}};
}

json renameView(const json& args, const Engine::State&) {
  std::string name = library::renameTo(stringArg(args, "name"), optionalString(args, "current"));
  json out = {{"name", name}};
  if (name.empty() || member(args, "manifest").is_null()) return out;
  json manifest = member(args, "manifest"), card = member(args, "card");
  library::renameStored(manifest, card, name, nowArg(args));
  out["manifest"] = std::move(manifest);
  out["card"] = std::move(card);
  return out;
}

// The surface one upright page is drawn on, px pixels on its long side.
json pageSizeView(const json& args, const Engine::State& st) {
  const model::Zine* z = st.editor.currentZine();
  if (!z) throw Error(tx("No zine is open."));
  long sheet = indexArg(args, "sheet");
  if (sheet < 0 || sheet >= static_cast<long>(z->sheets.size())) throw Error(tx("No such sheet."));
  const model::Sheet& s = z->sheets[static_cast<size_t>(sheet)];
  long side = indexArg(args, "side"), panel = indexArg(args, "panel");
  if (side < 0 || side >= static_cast<long>(s.sides.size()) || panel < 0 ||
      panel >= static_cast<long>(s.sides[static_cast<size_t>(side)].frames.size()))
    throw Error(tx("No such page."));
  double px = numberArg(args, "px");
  if (!(px >= 1 && px <= 20000)) throw Error(tx("Argument {0} is out of range.", {"px"}));
  draw::PageSurface size = draw::pageSize(s, static_cast<int>(side), static_cast<int>(panel), px);
  return {{"w", size.w}, {"h", size.h}};
}

}  // namespace

void registerLibraryViews(Actions&, Views& views) {
  views["library.shelf"] = shelfView;
  views["library.projects"] = projectsView;
  views["library.spread"] = spreadView;
  views["library.pageSize"] = pageSizeView;
  views["library.fingerprint"] = [](const json& args, const Engine::State&) -> json {
    return library::importFingerprint(stringArg(args, "path"), integerArg(args, "size"), integerArg(args, "mtime"));
  };
  views["library.import"] = importView;
  views["library.contents"] = contentsView;
  views["library.sameZine"] = sameZineView;
  views["library.trash"] = [](const json& args, const Engine::State&) -> json {
    return library::trashedCard(arg(args, "card"), nowArg(args));
  };
  views["library.restore"] = [](const json& args, const Engine::State&) -> json {
    return library::restoredCard(arg(args, "card"), nowArg(args));
  };
  views["library.rename"] = renameView;
  views["library.fileName"] = [](const json& args, const Engine::State&) -> json {
    return library::zineFileName(optionalString(args, "name"));
  };
}

}  // namespace qf::api
