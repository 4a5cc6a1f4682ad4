// The menu bar's table in the interface language, for the page's own bar.
#include <nlohmann/json.hpp>

#include "engine/api/engine_state.h"
#include "engine/editor/menu_bar.h"
#include "engine/i18n/tx.h"

namespace qf::api {

using nlohmann::json;

namespace {

// A kind without its own case goes out as "revert", and the default label keeps the switch from
// being reported as incomplete, so a new kind needs a case added here by hand.
const char* kindName(editor::MenuEntry::Kind k) {
  switch (k) {
    case editor::MenuEntry::Kind::Own: return "own";
    case editor::MenuEntry::Kind::System: return "system";
    case editor::MenuEntry::Kind::Separator: return "separator";
    default: return "revert";
  }
}

json menuBarView(const json&, const Engine::State&) {
  json out = json::array();
  for (const editor::Menu& m : editor::menuBar()) {
    json items = json::array();
    // An entry with an empty label is sent as empty text without asking tx for it.
    for (const editor::MenuEntry& e : m.entries)
      items.push_back({{"kind", kindName(e.kind)},
                       {"id", e.id},
                       {"label", e.label.empty() ? "" : tx(e.label)},
                       {"accel", e.accel}});
    // Only a title flagged as translated goes through tx; another is sent as stored. items is
    // built afresh for each menu, so it can be moved out.
    out.push_back({{"title", m.translated ? tx(m.title) : m.title}, {"items", std::move(items)}});
  }
  return {{"menus", std::move(out)},
          {"browse", {{"id", editor::kBrowseVersionsId}, {"label", tx(editor::kBrowseVersionsLabel)}}},
          {"max", editor::kRevertToMax}};
}

}  // namespace

void registerMenuBarView(Actions&, Views& views) { views["menu.bar"] = menuBarView; }

}  // namespace qf::api
