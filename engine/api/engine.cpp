#include "engine/api/engine.h"

#include <exception>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/draw_request.h"
#include "engine/api/engine_state.h"
#include "engine/api/zine_file.h"
#include "engine/draw/draw_list.h"
#include "engine/editor/gestures/sheet_tool.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/json_read.h"
#include "engine/output/pdf_writer.h"
#include "engine/output/range_source.h"

namespace qf {

using nlohmann::json;

namespace api {

const Tables& tables() {
  static const Tables t = [] {
    Tables out;
    registerSettingsActions(out.actions, out.views);
    registerEditorActions(out.actions, out.views);
    registerEditingActions(out.actions, out.views);
    registerOutputViews(out.actions, out.views);
    registerFoldGuideViews(out.actions, out.views);
    registerZineFileViews(out.actions, out.views);
    registerLibraryViews(out.actions, out.views);
    registerPictureActions(out.actions, out.views);
    registerFramePanelActions(out.actions, out.views);
    registerTextPanelActions(out.actions, out.views);
    registerPagePanelActions(out.actions, out.views);
    registerPicturesListActions(out.actions, out.views);
    registerStoreActions(out.actions, out.views);
    registerLookActions(out.actions, out.views);
    registerPhotosViews(out.actions, out.views);
    registerPaletteView(out.actions, out.views);
    registerVersionActions(out.actions, out.views);
    registerMenuBarView(out.actions, out.views);
    registerFiltersActions(out.actions, out.views);
    registerPageViewActions(out.actions, out.views);
    registerFillActions(out.actions, out.views);
    registerCoverActions(out.actions, out.views);
    registerStyleActions(out.actions, out.views);
    registerMarkupActions(out.actions, out.views);
    registerSpreadActions(out.actions, out.views);
    return out;
  }();
  return t;
}

namespace {

// Text boxes measured while drawing the side being edited are what the
// sheet tool hits against; drawing is the only place they are known.
void remember(Engine::State& st, const std::optional<SideLearnt>& learnt) {
  if (learnt) editor::gestures::noteTextBoxes(st.editor, learnt->sheet, learnt->side, learnt->u, learnt->textBoxes);
}

// Whatever changed one half of a photo across two pages, the other follows
// before anything is drawn or answered; sheets changed that way are named so
// the page redraws them too.
void spanSync(Engine::State& st, json& answer) {
  std::set<int> changed = st.editor.syncSpans();
  if (changed.empty()) return;
  answer["redraw"] = true;
  answer["spanSheets"] = changed;
}

// The reason may quote bytes from the request that are not UTF-8; they are
// replaced, so the answer is always valid JSON text and dumping never throws.
std::string errorJson(const std::string& reason) {
  return json{{"error", reason}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The one boundary filter: whatever goes wrong inside becomes {"error": …}.
template <typename F>
std::string guarded(F&& work) {
  try {
    return work();
  } catch (const Error& e) {
    return errorJson(e.what());
  } catch (const json::exception& e) {
    return errorJson(tx("Bad request: {0}", {e.what()}));
  } catch (const std::exception& e) {
    return errorJson(e.what());
  } catch (...) {
    return errorJson(tx("Unexpected failure."));
  }
}

json parseObject(const std::string& text) {
  json j = text.empty() ? json::object() : model::readJson(text);
  if (j.is_null()) j = json::object();
  if (!j.is_object()) throw Error(tx("A request must be a JSON object."));
  return j;
}

}  // namespace
}  // namespace api

Engine::Engine() : state_(std::make_unique<State>()) { state_->chooser.start(state_->settings, state_->lang); }
Engine::~Engine() = default;

std::string Engine::dispatch(const std::string& actionJson) {
  return api::guarded([&]() -> std::string {
    json a = api::parseObject(actionJson);
    std::string name = api::stringArg(a, "a");
    const auto& actions = api::tables().actions;
    auto it = actions.find(name);
    if (it == actions.end()) throw Error(tx("Unknown action: {0}", {name}));
    // Work on a copy and commit only when the action went through, so that a
    // refused action leaves nothing half done.
    State next = *state_;
    json answer = {{"ok", true}};
    api::Act act{a, next, answer, false, {}};
    it->second(act);
    api::spanSync(next, answer);
    if (act.settingsChanged) {
      next.chooser.settle(next.settings);
      answer["settings"] = next.settings;
    }
    std::string out = answer.dump();
    *state_ = std::move(next);
    for (auto& effect : act.afterCommit) effect();
    return out;
  });
}

std::string Engine::view(const std::string& name, const std::string& argsJson) {
  return api::guarded([&]() -> std::string {
    json args = api::parseObject(argsJson);
    const auto& views = api::tables().views;
    auto it = views.find(name);
    if (it == views.end()) throw Error(tx("Unknown view: {0}", {name}));
    return it->second(args, *state_).dump();
  });
}

// Pointer events come at display rate, so they change the state in place
// rather than through dispatch's copy; the sheet tool checks before it changes.
std::string Engine::pointer(const std::string& eventJson) {
  return api::guarded([&]() -> std::string {
    json answer = api::pointerEvent(*state_, api::parseObject(eventJson));
    api::spanSync(*state_, answer);
    return answer.dump();
  });
}

std::string Engine::measureLook(const std::string& requestJson, std::span<const std::uint8_t> rgba) {
  return api::guarded([&]() -> std::string { return api::measureLook(*state_, api::parseObject(requestJson), rgba).dump(); });
}

std::string Engine::draw(draw::Painter& painter, const std::string& requestJson) {
  return api::guarded([&]() -> std::string {
    state_->editor.syncSpans();
    api::remember(*state_, api::drawRequest(painter, api::parseObject(requestJson), *state_));
    return "null";
  });
}

std::string Engine::drawList(const std::string& requestJson, const TextMeasure& measure) {
  return api::guarded([&]() -> std::string {
    draw::DrawList list(measure);
    state_->editor.syncSpans();
    api::remember(*state_, api::drawRequest(list, api::parseObject(requestJson), *state_));
    return list.json();
  });
}

std::string Engine::pdf(const std::string& pagesJson, std::span<const std::uint8_t> jpegs,
                        std::vector<std::uint8_t>& out) {
  out.clear();
  return api::guarded([&]() -> std::string {
    out = output::pdfFromJoined(pagesJson, jpegs);
    return "null";
  });
}

std::string Engine::zineBlob(const std::string& requestJson, std::span<const std::uint8_t> bytes,
                             std::vector<std::uint8_t>& out) {
  out.clear();
  return api::guarded([&]() -> std::string {
    return api::zineBlobCall(*state_, api::parseObject(requestJson), bytes, out).dump();
  });
}

std::string Engine::zineRead(std::span<const std::uint8_t> file, bool full, std::vector<std::uint8_t>& out) {
  return zineRead(output::memorySource(file), full, out);
}

std::string Engine::zineRead(const output::RangeSource& file, bool full, std::vector<std::uint8_t>& out) {
  out.clear();
  return api::guarded([&]() -> std::string { return api::zineReadCall(file, full, out).dump(); });
}

}  // namespace qf

