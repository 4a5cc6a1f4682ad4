#include "engine/api/engine.h"

#include <cmath>
#include <exception>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/draw/draw_list.h"
#include "engine/draw/fold_diagram.h"
#include "engine/editor/chooser.h"
#include "engine/editor/lists.h"
#include "engine/editor/paper_menu.h"
#include "engine/editor/settings.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/folds.h"
#include "engine/model/fonts.h"
#include "engine/model/instructions.h"
#include "engine/model/papers.h"

namespace qf {

using nlohmann::json;

struct Engine::State {
  json settings = editor::readSettings(json::object());
  std::string lang;  // the system's language tag, for the default paper
  editor::Chooser chooser;
};

namespace {

// Argument readers: a missing or mistyped argument refuses the whole action.
const json& arg(const json& a, const char* key) {
  auto it = a.find(key);
  if (it == a.end()) throw Error(tx("Missing argument: {0}", {key}));
  return *it;
}

std::string stringArg(const json& a, const char* key) {
  const json& v = arg(a, key);
  if (!v.is_string()) throw Error(tx("Argument {0} must be text.", {key}));
  return v.get<std::string>();
}

double numberArg(const json& a, const char* key) {
  const json& v = arg(a, key);
  if (!v.is_number()) throw Error(tx("Argument {0} must be a number.", {key}));
  double d = v.get<double>();
  if (!std::isfinite(d)) throw Error(tx("Argument {0} must be a number.", {key}));
  return d;
}

long indexArg(const json& a, const char* key) {
  double d = numberArg(a, key);
  if (d != std::floor(d) || std::fabs(d) > 1e9) throw Error(tx("Argument {0} must be a whole number.", {key}));
  return static_cast<long>(d);
}

bool flagArg(const json& a, const char* key) {
  const json& v = arg(a, key);
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  throw Error(tx("Argument {0} must be 0 or 1.", {key}));
}

std::string listArg(const json& a) {
  std::string list = stringArg(a, "list");
  editor::catalogueIds(list);  // refuses unknown list names
  return list;
}

char orientationArg(const json& a, const char* key) {
  std::string o = stringArg(a, key);
  if (o != "p" && o != "l") throw Error(tx("Orientation must be p or l."));
  return o[0];
}

// A member of an object, or null when it is absent (const json has no safe operator[]).
const json& member(const json& j, const char* key) {
  static const json none;
  if (!j.is_object()) return none;
  auto it = j.find(key);
  return it == j.end() ? none : *it;
}

json errorJson(const std::string& reason) { return json{{"error", reason}}; }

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

json foldsJson() {
  json out = json::array();
  for (const auto& f : model::folds()) out.push_back(foldJson(f));
  return out;
}

json papersJson() {
  json out = json::array();
  for (const auto& p : model::papers()) out.push_back({{"name", p.name}, {"w", p.shortSide}, {"h", p.longSide}});
  return out;
}

json fontsJson() {
  json out = json::array();
  for (const auto& f : model::fonts())
    out.push_back({{"family", f.family}, {"label", model::fontLabel(f)}, {"file", f.file}});
  return out;
}

const model::Variant& diagramVariant(const json& req, int& side, double& ratio, double& width) {
  if (stringArg(req, "what") != "diagram") throw Error(tx("Nothing to draw."));
  std::string id = stringArg(req, "fold");
  const model::Fold* f = model::findFold(id);
  if (!f) throw Error(tx("Unknown fold: {0}", {id}));
  long vi = req.contains("vi") ? indexArg(req, "vi") : 0;
  if (vi < 0 || vi >= static_cast<long>(f->v.size())) throw Error(tx("No such variant."));
  const model::Variant& v = f->v[static_cast<size_t>(vi)];
  long s = req.contains("side") ? indexArg(req, "side") : 0;
  if (s < 0 || s >= static_cast<long>(v.s.size())) throw Error(tx("No such side."));
  side = static_cast<int>(s);
  ratio = numberArg(req, "ratio");
  width = numberArg(req, "width");
  if (ratio <= 0 || width <= 0 || ratio > 100 || width > 100000) throw Error(tx("The drawing size is out of range."));
  return v;
}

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

Engine::Engine() : state_(std::make_unique<State>()) { state_->chooser.start(state_->settings, state_->lang); }
Engine::~Engine() = default;

std::string Engine::dispatch(const std::string& actionJson) {
  return guarded([&]() -> std::string {
    json a = parseObject(actionJson);
    std::string name = stringArg(a, "a");
    State& st = *state_;
    // Work on copies and commit only when the action went through, so that a
    // refused action leaves nothing half done.
    json settings = st.settings;
    editor::Chooser chooser = st.chooser;
    json answer = {{"ok", true}};
    bool settingsChanged = false;
    std::string langTag = st.lang;

    if (name == "settings.load") {
      const json& stored = a.contains("s") ? a["s"] : json();
      std::string lang = a.contains("lang") && a["lang"].is_string() ? a["lang"].get<std::string>() : "";
      settings = editor::readSettings(stored);
      chooser.start(settings, lang);
      langTag = lang;
      settingsChanged = true;
    } else if (name == "list.toggle") {
      std::string list = listArg(a);
      settings[list] = editor::toggled(settings[list], stringArg(a, "id"), flagArg(a, "on"));
      settingsChanged = true;
    } else if (name == "list.move") {
      std::string list = listArg(a);
      settings[list] = editor::moved(settings[list], indexArg(a, "from"), indexArg(a, "to"));
      settingsChanged = true;
    } else if (name == "chooser.fold") {
      chooser.chooseFold(stringArg(a, "id"), settings);
    } else if (name == "chooser.variant") {
      long vi = indexArg(a, "vi");
      if (vi < 0 || vi > 1000) throw Error(tx("No such variant."));
      chooser.chooseVariant(static_cast<int>(vi));
    } else if (name == "chooser.paper") {
      chooser.choosePaper(stringArg(a, "p"));
    } else if (name == "chooser.orientation") {
      chooser.chooseOrientation(orientationArg(a, "o"));
    } else if (name == "chooser.name") {
      chooser.setName(stringArg(a, "n"));
    } else if (name == "paper.custom") {
      std::string paper = model::customPaper(numberArg(a, "w"), numberArg(a, "h"), stringArg(a, "unit"));
      settings["cps"] = model::withCustomPaper(settings.contains("cps") ? settings["cps"] : json(), paper);
      answer["paper"] = paper;
      settingsChanged = true;
    } else if (name == "settings.set") {
      std::string key = stringArg(a, "k");
      const json& value = a.contains("v") ? a["v"] : json();
      settings = editor::withSetting(settings, key, value);
      // The paper chosen in Settings is also the chooser's.
      if (key == "p") chooser.choosePaper(settings["p"].get<std::string>());
      settingsChanged = true;
    } else {
      throw Error(tx("Unknown action: {0}", {name}));
    }

    if (settingsChanged) {
      chooser.settle(settings);
      answer["settings"] = settings;
    }
    std::string out = answer.dump();
    st.settings = std::move(settings);
    st.chooser = std::move(chooser);
    st.lang = std::move(langTag);
    return out;
  });
}

std::string Engine::view(const std::string& name, const std::string& argsJson) {
  return guarded([&]() -> std::string {
    json args = parseObject(argsJson);
    const State& st = *state_;
    if (name == "catalogue") {
      return json{{"folds", foldsJson()}, {"papers", papersJson()}, {"fonts", fontsJson()}}.dump();
    }
    if (name == "settings") return st.settings.dump();
    if (name == "chooser") {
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
      return json{{"folds", folds},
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
                  {"texts", json::object()}}
          .dump();
    }
    if (name == "paperMenu") {
      std::string current = args.contains("current") ? stringArg(args, "current") : st.chooser.paper();
      return editor::toJson(editor::paperMenu(current, member(st.settings, "cps"), model::defaultPaper(st.lang)))
          .dump();
    }
    if (name == "lists") {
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
      return out.dump();
    }
    throw Error(tx("Unknown view: {0}", {name}));
  });
}

std::string Engine::draw(draw::Painter& painter, const std::string& requestJson) {
  return guarded([&]() -> std::string {
    json req = parseObject(requestJson);
    int side = 0;
    double ratio = 0, width = 0;
    const model::Variant& v = diagramVariant(req, side, ratio, width);
    draw::foldDiagramSide(painter, v, side, ratio, width);
    return "null";
  });
}

std::string Engine::drawList(const std::string& requestJson) {
  return guarded([&]() -> std::string {
    json req = parseObject(requestJson);
    int side = 0;
    double ratio = 0, width = 0;
    const model::Variant& v = diagramVariant(req, side, ratio, width);
    draw::DrawList list;
    draw::foldDiagramSide(list, v, side, ratio, width);
    return list.json();
  });
}

}  // namespace qf
