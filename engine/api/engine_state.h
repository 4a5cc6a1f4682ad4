#pragma once
// What the engine holds between calls, and the tables of named actions and
// views over it. Each area registers its own entries (registerXxx), so the
// front door stays one lookup however many actions there are.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/api/engine.h"
#include "engine/editor/chooser.h"
#include "engine/editor/editor_state.h"
#include "engine/editor/markup_editor.h"
#include "engine/editor/settings.h"
#include "engine/model/spans.h"
#include "engine/output/zine_previews.h"
#include "engine/style/look_batch.h"

namespace qf {

struct Engine::State {
  nlohmann::json settings = editor::readSettings(nlohmann::json::object());
  std::string lang;  // the system's language tag, for the default paper
  editor::Chooser chooser;
  editor::EditorState editor;
  // The .zine preview pages of each open zine, by its open key. Shared, not
  // copied, by the working copy an action takes: they are large, and only
  // the project-file calls (never an action) change them.
  std::shared_ptr<std::map<std::string, output::ZinePreviews>> zinePreviews =
      std::make_shared<std::map<std::string, output::ZinePreviews>>();
  // While the Filters window is open, the stack it works on and what it is
  // for ({scope, sheet, side, panel, path, stack}); the sheets behind it are drawn with it.
  nlohmann::json filtersWorking;
  // The batch Match one style is measuring, shared like the previews: its
  // pair scores outlive every action that asks for the groups again.
  std::shared_ptr<style::LookBatch> looks = std::make_shared<style::LookBatch>();
  // The markup editor while it is open.
  std::optional<editor::MarkupEditor> markup;
};

namespace api {

// One action at work. `st` is a copy that becomes the engine's state only
// when the handler returns without throwing.
struct Act {
  const nlohmann::json& a;
  Engine::State& st;
  nlohmann::json& answer;
  bool settingsChanged = false;
  // Effects outside the state (the language table), run after the commit.
  std::vector<std::function<void()>> afterCommit;
};

using ActionFn = std::function<void(Act&)>;
using ViewFn = std::function<nlohmann::json(const nlohmann::json& args, const Engine::State& st)>;
using Actions = std::map<std::string, ActionFn, std::less<>>;
using Views = std::map<std::string, ViewFn, std::less<>>;

struct Tables {
  Actions actions;
  Views views;
};
// Every area's entries, registered once (engine.cpp).
const Tables& tables();

// Settings, lists, chooser, paper menu and catalogue (settings_actions.cpp).
void registerSettingsActions(Actions& actions, Views& views);
// Open zines, sheets, tabs and editor (editor_actions.cpp).
void registerEditorActions(Actions& actions, Views& views);
// Reading order, export plan and printer test page (output_views.cpp).
void registerOutputViews(Actions& actions, Views& views);
// The fold guide's steps and frames (foldguide_views.cpp).
void registerFoldGuideViews(Actions& actions, Views& views);
// The shelf, the Projects page and the zines brought in and out (library_views.cpp).
void registerLibraryViews(Actions& actions, Views& views);
// Undo, selection, frame operations and the sheet tool (editing_actions.cpp).
void registerEditingActions(Actions& actions, Views& views);
// Taking files into the current zine's Pictures (picture_actions.cpp).
void registerPictureActions(Actions& actions, Views& views);
// The side panel's sections (frame_panel_actions.cpp, text_panel_actions.cpp,
// page_panel_actions.cpp) and the Pictures list (pictures_list_actions.cpp).
void registerFramePanelActions(Actions& actions, Views& views);
void registerTextPanelActions(Actions& actions, Views& views);
void registerPagePanelActions(Actions& actions, Views& views);
void registerPicturesListActions(Actions& actions, Views& views);
// The .zine project file's plan of preview pages (zine_file.cpp).
void registerZineFileViews(Actions& actions, Views& views);
// The zine store's rules: saves, listing, tidying, free names (store_actions.cpp).
void registerStoreActions(Actions& actions, Views& views);
// Looks: presets, own filters and favourites, the stacks of a photo, a sheet
// and the zine (look_actions.cpp).
void registerLookActions(Actions& actions, Views& views);
// The photo library browser's trips and nearby photos (photos_views.cpp).
void registerPhotosViews(Actions& actions, Views& views);
// The zine's palette for the colour swatches (palette_view.cpp).
void registerPaletteView(Actions& actions, Views& views);
void registerVersionActions(Actions& actions, Views& views);
void registerMenuBarView(Actions& actions, Views& views);
// The Filters section and window (filters_actions.cpp).
void registerFiltersActions(Actions& actions, Views& views);
// Auto fill's plan and the fill (fill_actions.cpp).
void registerFillActions(Actions& actions, Views& views);
// One image across covers: the window's start and plan, Apply and Clear (cover_actions.cpp).
void registerCoverActions(Actions& actions, Views& views);
// Match one style's batch (style_actions.cpp); measureLook behind Engine::measureLook.
void registerStyleActions(Actions& actions, Views& views);
nlohmann::json measureLook(Engine::State& st, const nlohmann::json& request, std::span<const std::uint8_t> rgba);
// The markup editor (markup_actions.cpp).
void registerMarkupActions(Actions& actions, Views& views);
// The page views' rows and page swaps (page_view_actions.cpp).
void registerPageViewActions(Actions& actions, Views& views);
// Photos across two pages (spread_actions.cpp); pairArg reads {pages: [two
// {sheet, side, panel}]}, left page first.
void registerSpreadActions(Actions& actions, Views& views);
std::array<model::PageRef, 2> pairArg(const nlohmann::json& a);
// An event given on a shown page ({page: {sheet, side, panel, w}}, x and y
// from its centre in screen points) as the same event on its sheet.
nlohmann::json sheetEventOfPage(const Engine::State& st, const nlohmann::json& event);
// One sheet event through the sheet tool; answers its effects.
nlohmann::json pointerEvent(Engine::State& st, const nlohmann::json& event);

}  // namespace api
}  // namespace qf
