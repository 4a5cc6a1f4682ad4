#include "engine/api/engine.h"

#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/draw_request.h"
#include "engine/api/engine_state.h"
#include "engine/api/zine_file.h"
#include "engine/draw/draw_list.h"
#include "engine/editor/gestures/sheet_tool.h"
#include "engine/editor/lists.h"
#include "engine/editor/paper_menu.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/folds.h"
#include "engine/model/fonts.h"
#include "engine/model/instructions.h"
#include "engine/model/papers.h"
#include "engine/model/zine.h"
#include "engine/output/pdf_writer.h"

namespace qf {

using nlohmann::json;

namespace api {
namespace {

std::string listArg(const json& a) {
  std::string list = stringArg(a, "list");
  editor::catalogueIds(list);  // refuses unknown list names
  return list;
}

json cellsJson(const model::Side& s) {
  json cells = json::array();
  for (const auto& c : s.cells) cells.push_back({{"l", c.label}, {"turn", c.turn}});
  json cuts = json::array();
  for (const auto& c : s.cuts) cuts.push_back({c.x1, c.y1, c.x2, c.y2});
  return {{"cells", cells}, {"cuts", cuts}};
}

json foldJson(const model::Fold& f) {
  json variants = json::array();
  for (const auto& v : f.v) {
    json sides = json::array();
    for (const auto& s : v.s) sides.push_back(cellsJson(s));
    variants.push_back({{"t", tx(v.t)}, {"c", v.c}, {"r", v.r}, {"s", sides}, {"st", model::instructions(v, 'l')}});
  }
  return {{"id", f.id}, {"n", tx(f.n)}, {"o", std::string(1, f.o)}, {"v", variants}};
}

json catalogueView(const json&, const Engine::State&) {
  json folds = json::array();
  for (const auto& f : model::folds()) folds.push_back(foldJson(f));
  json papers = json::array();
  for (const auto& p : model::papers()) papers.push_back({{"name", p.name}, {"w", p.shortSide}, {"h", p.longSide}});
  json fonts = json::array();
  for (const auto& f : model::fonts())
    fonts.push_back({{"family", f.family}, {"label", model::fontLabel(f)}, {"file", f.file}});
  return {{"folds", folds}, {"papers", papers}, {"fonts", fonts}};
}

json chooserView(const json&, const Engine::State& st) {
  const editor::Chooser& c = st.chooser;
  const model::Fold* fold = c.fold();
  json folds = json::array();
  for (const std::string& id : editor::switchedOn(member(st.settings, "z")))
    if (const model::Fold* f = model::findFold(id))
      folds.push_back({{"id", f->id}, {"n", tx(f->n)}, {"on", 1}, {"chosen", fold == f}});
  json variants = json::array();
  if (fold)
    for (const auto& v : fold->v) variants.push_back(tx(v.t));
  model::SheetSize sheet = model::sheetSize(c.paper(), c.orientation());
  const model::Variant* v = c.variant();
  return {{"folds", folds},
          {"fold", fold ? json(fold->id) : json()},
          {"name", fold ? tx(fold->n) : std::string()},
          {"variants", variants},
          {"vi", c.variantIndex()},
          {"paper", c.paper()},
          {"orientation", std::string(1, c.orientation())},
          {"zineName", c.name()},
          {"ratio", sheet.h / sheet.w},
          {"sides", v ? v->s.size() : 0},
          {"instructions", v ? model::instructions(*v, c.orientation()) : std::string()},
          {"empty", tx("Every zine type is switched off. Switch one on in Settings › Zine types.")},
          {"texts", json::object()}};
}

json listsView(const json& args, const Engine::State& st) {
  std::string list = listArg(args);
  const json& entries = member(st.settings, list.c_str());
  json rows = json::array();
  size_t on = 0;
  for (const json& e : entries) {
    if (!e.is_object() || !member(e, "id").is_string()) continue;
    std::string id = e.at("id").get<std::string>();
    std::string label = id;
    if (list == "z")
      if (const model::Fold* f = model::findFold(id)) label = tx(f->n);
    const json& flag = member(e, "on");
    int isOn = flag.is_number() && flag.get<double>() == 0 ? 0 : 1;
    on += static_cast<size_t>(isOn);
    rows.push_back({{"id", id}, {"label", label}, {"on", isOn}});
  }
  std::string counts[] = {std::to_string(on), std::to_string(entries.size())};
  json out = {{"rows", rows}};
  if (list == "z") {
    out["caption"] = tx("{0} of {1} shown on the Start screen", {counts[0], counts[1]});
    out["hint"] = tx("Switch a type off to hide it. Drag ≡ to change the order.");
  } else {
    out["caption"] = tx("{0} of {1} shown in font menus", {counts[0], counts[1]});
    out["hint"] = tx(
        "Each name is shown in its own typeface. Fonts you add are kept in this browser, not inside saved "
        "project files.");
  }
  return out;
}

void useTable(Act& c) {
  std::string lang = stringArg(c.a, "lang");
  const json& table = arg(c.a, "table");
  if (!table.is_object()) throw Error(tx("Argument {0} must be an object.", {"table"}));
  std::map<std::string, std::string, std::less<>> entries;
  for (auto it = table.begin(); it != table.end(); ++it)
    if (it.value().is_string()) entries[editor::trimmed(it.key())] = it.value().get<std::string>();
  c.afterCommit.push_back([lang, entries = std::move(entries)]() mutable {
    useTranslations(std::move(lang), std::move(entries));
  });
}

}  // namespace

void registerSettingsActions(Actions& actions, Views& views) {
  actions["settings.load"] = [](Act& c) {
    const json& stored = member(c.a, "s");
    const json& lang = member(c.a, "lang");
    c.st.lang = lang.is_string() ? lang.get<std::string>() : "";
    c.st.settings = editor::readSettings(stored);
    c.st.chooser.start(c.st.settings, c.st.lang);
    c.settingsChanged = true;
  };
  actions["settings.set"] = [](Act& c) {
    std::string key = stringArg(c.a, "k");
    c.st.settings = editor::withSetting(c.st.settings, key, member(c.a, "v"));
    // The paper chosen in Settings is also the chooser's.
    if (key == "p" && c.st.settings.contains("p")) c.st.chooser.choosePaper(c.st.settings["p"].get<std::string>());
    c.settingsChanged = true;
  };
  actions["list.toggle"] = [](Act& c) {
    std::string list = listArg(c.a);
    c.st.settings[list] = editor::toggled(c.st.settings[list], stringArg(c.a, "id"), flagArg(c.a, "on"));
    c.settingsChanged = true;
  };
  actions["list.move"] = [](Act& c) {
    std::string list = listArg(c.a);
    c.st.settings[list] = editor::moved(c.st.settings[list], indexArg(c.a, "from"), indexArg(c.a, "to"));
    c.settingsChanged = true;
  };
  actions["chooser.fold"] = [](Act& c) { c.st.chooser.chooseFold(stringArg(c.a, "id"), c.st.settings); };
  actions["chooser.variant"] = [](Act& c) {
    long vi = indexArg(c.a, "vi");
    if (vi < 0 || vi > 1000) throw Error(tx("No such variant."));
    c.st.chooser.chooseVariant(static_cast<int>(vi));
  };
  actions["chooser.paper"] = [](Act& c) { c.st.chooser.choosePaper(stringArg(c.a, "p")); };
  actions["chooser.orientation"] = [](Act& c) { c.st.chooser.chooseOrientation(orientationArg(c.a, "o")); };
  actions["chooser.name"] = [](Act& c) { c.st.chooser.setName(stringArg(c.a, "n")); };
  actions["paper.custom"] = [](Act& c) {
    std::string paper = model::customPaper(numberArg(c.a, "w"), numberArg(c.a, "h"), stringArg(c.a, "unit"));
    c.st.settings["cps"] = model::withCustomPaper(member(c.st.settings, "cps"), paper);
    c.answer["paper"] = paper;
    c.settingsChanged = true;
  };
  actions["tx.use"] = useTable;

  views["catalogue"] = catalogueView;
  views["settings"] = [](const json& args, const Engine::State& st) {
    return flagArgOr(args, "full", false) ? editor::withDefaults(st.settings, st.lang) : st.settings;
  };
  views["chooser"] = chooserView;
  views["paperMenu"] = [](const json& args, const Engine::State& st) {
    std::string current = args.contains("current") ? stringArg(args, "current") : st.chooser.paper();
    return editor::toJson(editor::paperMenu(current, member(st.settings, "cps"), model::defaultPaper(st.lang)));
  };
  views["lists"] = listsView;
}

namespace {

struct Tables {
  Actions actions;
  Views views;
};

const Tables& tables() {
  static const Tables t = [] {
    Tables out;
    registerSettingsActions(out.actions, out.views);
    registerEditorActions(out.actions, out.views);
    registerEditingActions(out.actions, out.views);
    registerOutputViews(out.actions, out.views);
    registerZineFileViews(out.actions, out.views);
    registerPictureActions(out.actions, out.views);
    registerFramePanelActions(out.actions, out.views);
    registerTextPanelActions(out.actions, out.views);
    registerPagePanelActions(out.actions, out.views);
    registerPicturesListActions(out.actions, out.views);
    return out;
  }();
  return t;
}

// Text boxes measured while drawing the side being edited are what the
// sheet tool hits against; drawing is the only place they are known.
void remember(Engine::State& st, const std::optional<SideLearnt>& learnt) {
  if (learnt) editor::gestures::noteTextBoxes(st.editor, learnt->sheet, learnt->side, learnt->u, learnt->textBoxes);
}

json errorJson(const std::string& reason) { return json{{"error", reason}}; }

// The one boundary filter: whatever goes wrong inside becomes {"error": …}.
template <typename F>
std::string guarded(F&& work) {
  try {
    return work();
  } catch (const Error& e) {
    return errorJson(e.what()).dump();
  } catch (const json::exception& e) {
    return errorJson(tx("Bad request: {0}", {e.what()})).dump();
  } catch (const std::exception& e) {
    return errorJson(e.what()).dump();
  } catch (...) {
    return errorJson(tx("Unexpected failure.")).dump();
  }
}

json parseObject(const std::string& text) {
  json j = text.empty() ? json::object() : json::parse(text);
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
  return api::guarded([&]() -> std::string { return api::pointerEvent(*state_, api::parseObject(eventJson)).dump(); });
}

std::string Engine::draw(draw::Painter& painter, const std::string& requestJson) {
  return api::guarded([&]() -> std::string {
    api::remember(*state_, api::drawRequest(painter, api::parseObject(requestJson), *state_));
    return "null";
  });
}

std::string Engine::drawList(const std::string& requestJson, const TextMeasure& measure) {
  return api::guarded([&]() -> std::string {
    draw::DrawList list(measure);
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
  out.clear();
  return api::guarded([&]() -> std::string { return api::zineReadCall(file, full, out).dump(); });
}

}  // namespace qf
