// Settings, the Zine types and Fonts lists, the new-zine chooser, the paper
// menu, the catalogues and the language table.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/editor/lists.h"
#include "engine/editor/paper_menu.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/folds.h"
#include "engine/model/fonts.h"
#include "engine/model/instructions.h"
#include "engine/model/papers.h"

namespace qf {

using nlohmann::json;

namespace api {
namespace {

// The name is used as a key into the settings, where an unknown one would create a new entry. The
// ids that catalogueIds returns are dropped; the call is made for its refusal alone.
std::string listArg(const json& a) {
  std::string list = stringArg(a, "list");
  editor::catalogueIds(list);  // refuses unknown list names
  return list;
}

// Cells become objects with a label and a turn; each cut becomes a plain array of four numbers,
// x1, y1, x2, y2, so readers depend on that order.
json cellsJson(const model::Side& s) {
  json cells = json::array();
  for (const auto& c : s.cells) cells.push_back({{"l", c.label}, {"turn", c.turn}});
  json cuts = json::array();
  for (const auto& c : s.cuts) cuts.push_back({c.x1, c.y1, c.x2, c.y2});
  return {{"cells", cells}, {"cuts", cuts}};
}

// Instructions are made for orientation 'l' here, since no orientation has been chosen in the
// catalogue; chooserView makes them for the chosen one. The fold's own orientation is a single
// char, which JSON would store as a number, so it is turned into a one-letter string.
json foldJson(const model::Fold& f) {
  json variants = json::array();
  for (const auto& v : f.v) {
    json sides = json::array();
    for (const auto& s : v.s) sides.push_back(cellsJson(s));
    variants.push_back({{"t", tx(v.t)}, {"c", v.c}, {"r", v.r}, {"s", sides}, {"st", model::instructions(v, 'l')}});
  }
  return {{"id", f.id}, {"n", tx(f.n)}, {"o", std::string(1, f.o)}, {"v", variants}};
}

// Reads nothing from the engine state, yet the answer can change between calls: fold and variant
// names pass through tx, and fonts.add can add faces to the font list.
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

// Either the fold or the variant may be null. The view still answers then, with a null fold, empty
// name, lists and instructions, and 0 sides, so the page has no missing keys to handle.
json chooserView(const json&, const Engine::State& st) {
  const editor::Chooser& c = st.chooser;
  const model::Fold* fold = c.fold();
  json folds = json::array();
  // Takes the order of the user's own list and passes over ids that match no known fold. `chosen`
  // compares addresses, which works because both pointers lead into the same catalogue.
  for (const std::string& id : editor::switchedOn(member(st.settings, "z")))
    if (const model::Fold* f = model::findFold(id))
      folds.push_back({{"id", f->id}, {"n", tx(f->n)}, {"on", 1}, {"chosen", fold == f}});
  json variants = json::array();
  if (fold)
    for (const auto& v : fold->v) variants.push_back(tx(v.t));
  // Needs only paper and orientation, so the ratio is there even without a fold. It is height over
  // width: above 1 for a sheet taller than wide.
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

// Builds the rows in stored order, counting those switched on as it goes, and then words the
// caption and hint for the list asked for.
json listsView(const json& args, const Engine::State& st) {
  std::string list = listArg(args);
  const json& entries = member(st.settings, list.c_str());
  json rows = json::array();
  size_t on = 0;
  for (const json& e : entries) {
    if (!e.is_object() || !member(e, "id").is_string()) continue;
    std::string id = e.at("id").get<std::string>();
    // The id is the label unless something better is found: the translated name for a fold, or the
    // font's own label for a face the user added. Built-in fonts keep their id.
    std::string label = id;
    if (list == "z") {
      if (const model::Fold* f = model::findFold(id)) label = tx(f->n);
    } else if (const model::FontFace* f = model::findFont(id); f && f->yours) {
      label = model::fontLabel(*f);
    }
    // Only a number equal to 0 switches an entry off; one with no flag counts as on.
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

// Takes a language and its table of texts. Values that are not strings are skipped, and keys are
// trimmed, so two keys differing only in outer spaces become one entry holding the later value.
void useTable(Act& c) {
  std::string lang = stringArg(c.a, "lang");
  const json& table = arg(c.a, "table");
  if (!table.is_object()) throw Error(tx("Argument {0} must be an object.", {"table"}));
  std::map<std::string, std::string, std::less<>> entries;
  for (auto it = table.begin(); it != table.end(); ++it)
    if (it.value().is_string()) entries[editor::trimmed(it.key())] = it.value().get<std::string>();
  // The table is not installed here but queued, so texts worded during this action still use the
  // old one. The lambda is mutable because it moves its captured values out, which means it can
  // hand them over once only.
  c.afterCommit.push_back([lang, entries = std::move(entries)]() mutable {
    useTranslations(std::move(lang), std::move(entries));
  });
}

}  // namespace

// Handlers that change the stored settings also set settingsChanged; the chooser actions leave it
// alone, since they touch the chooser and not the settings. A new handler that writes to the
// settings has to set it too.
void registerSettingsActions(Actions& actions, Views& views) {
  actions["settings.load"] = [](Act& c) {
    const json& stored = member(c.a, "s");
    const json& lang = member(c.a, "lang");
    // Language and settings are replaced before the chooser starts, because it starts from both. A
    // language that is not a string becomes empty.
    c.st.lang = lang.is_string() ? lang.get<std::string>() : "";
    c.st.settings = editor::readSettings(stored);
    c.st.chooser.start(c.st.settings, c.st.lang);
    c.settingsChanged = true;
  };
  actions["settings.set"] = [](Act& c) {
    std::string key = stringArg(c.a, "k");
    // The whole settings object is replaced by the result, so the test of "p" below sees the new
    // value and not the one sent.
    c.st.settings = editor::withSetting(c.st.settings, key, member(c.a, "v"));
    // The paper chosen in Settings is also the chooser's.
    if (key == "p" && c.st.settings.contains("p")) c.st.chooser.choosePaper(c.st.settings["p"].get<std::string>());
    c.settingsChanged = true;
  };
  actions["list.toggle"] = [](Act& c) {
    std::string list = listArg(c.a);
    // The list is handed over as it stands and replaced by the returned one; the id and the flag
    // must both be given.
    c.st.settings[list] = editor::toggled(c.st.settings[list], stringArg(c.a, "id"), flagArg(c.a, "on"));
    c.settingsChanged = true;
  };
  actions["list.move"] = [](Act& c) {
    std::string list = listArg(c.a);
    c.st.settings[list] = editor::moved(c.st.settings[list], indexArg(c.a, "from"), indexArg(c.a, "to"));
    c.settingsChanged = true;
  };
  actions["fonts.add"] = [](Act& c) {
    const json& families = member(c.a, "families");
    if (!families.is_array()) throw Error(tx("Argument {0} must be a list.", {"families"}));
    json added = json::array();
    // Faces are added before the list is rebuilt from catalogueIds, so that the new ones can be
    // among those ids. `added` gets just the names that were accepted; the others are passed over
    // without an error.
    for (const json& f : families)
      if (f.is_string() && model::addUserFont(f.get<std::string>())) added.push_back(f);
    // The list keeps a row the stored settings already had; a new face joins the end.
    c.st.settings["f"] = editor::cleanList(c.st.settings["f"], editor::catalogueIds("f"));
    c.answer["added"] = added;
    c.settingsChanged = true;
  };
  actions["chooser.fold"] = [](Act& c) { c.st.chooser.chooseFold(stringArg(c.a, "id"), c.st.settings); };
  actions["chooser.variant"] = [](Act& c) {
    long vi = indexArg(c.a, "vi");
    // Checked while still a long, so the cast to int cannot overflow. The bound of 1000 is not the
    // number of variants in a fold.
    if (vi < 0 || vi > 1000) throw Error(tx("No such variant."));
    c.st.chooser.chooseVariant(static_cast<int>(vi));
  };
  actions["chooser.paper"] = [](Act& c) { c.st.chooser.choosePaper(stringArg(c.a, "p")); };
  actions["chooser.orientation"] = [](Act& c) { c.st.chooser.chooseOrientation(orientationArg(c.a, "o")); };
  actions["chooser.name"] = [](Act& c) { c.st.chooser.setName(stringArg(c.a, "n")); };
  // The measures become one paper text, which is both stored among the custom papers and sent
  // back. The chooser keeps its present paper until chooser.paper is sent.
  actions["paper.custom"] = [](Act& c) {
    std::string paper = model::customPaper(numberArg(c.a, "w"), numberArg(c.a, "h"), stringArg(c.a, "unit"));
    c.st.settings["cps"] = model::withCustomPaper(member(c.st.settings, "cps"), paper);
    c.answer["paper"] = paper;
    c.settingsChanged = true;
  };
  actions["tx.use"] = useTable;

  views["catalogue"] = catalogueView;
  // Gives the settings as stored, or with `full` the same ones filled up with defaults, which
  // depend on the language.
  views["settings"] = [](const json& args, const Engine::State& st) {
    return flagArgOr(args, "full", false) ? editor::withDefaults(st.settings, st.lang) : st.settings;
  };
  views["chooser"] = chooserView;
  // Without `current` the menu is built around the chooser's paper; a caller can name another one
  // without changing the chooser.
  views["paperMenu"] = [](const json& args, const Engine::State& st) {
    std::string current = args.contains("current") ? stringArg(args, "current") : st.chooser.paper();
    return editor::toJson(editor::paperMenu(current, member(st.settings, "cps"), model::defaultPaper(st.lang)));
  };
  views["lists"] = listsView;
}

}  // namespace api
}  // namespace qf
