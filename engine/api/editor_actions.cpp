// The open zines and their sheets: the actions behind the tabs, the sheet
// headings and the new-zine chooser's "Start zine", and the views the page
// builds them from.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/editor/settings.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/folds.h"
#include "engine/model/manifest.h"
#include "engine/model/sig.h"

namespace qf::api {

using nlohmann::json;
using model::Sheet;
using model::Zine;

namespace {

editor::NewSheetDefaults sheetDefaults(const json& settings) {
  editor::NewSheetDefaults d;
  json pd = editor::setting(settings, "pd"), rc = editor::setting(settings, "rc");
  d.pad = pd.is_number() ? pd.get<double>() : 0;
  d.rc = rc.is_number() ? rc.get<double>() : 0;
  d.font = editor::firstFont(settings);
  return d;
}

// The range is checked while the value is still a long, so the cast to int cannot change it. The
// bound of 1000000 says nothing about how many sheets there are: index 5 in a zine of two sheets
// passes here and is left to the editor.
int sheetIndex(const json& a, const char* key = "sheet") {
  long i = indexArg(a, key);
  if (i < 0 || i > 1000000) throw Error(tx("No such sheet."));
  return static_cast<int>(i);
}

int zineArg(const json& a, const char* key = "zine") {
  long i = indexArg(a, key);
  if (i < 0 || i > 1000000) throw Error(tx("No such zine."));
  return static_cast<int>(i);
}

// The zine a view names with {zine}, or the current one.
const Zine& viewedZine(const json& args, const Engine::State& st) {
  // Without {zine} the index is -1, which passes the check and is handed to zineAt as the current
  // zine.
  long i = indexArgOr(args, "zine", -1);
  if (i < -1 || i > 1000000) throw Error(tx("No such zine."));
  return st.editor.zineAt(static_cast<int>(i));
}

void startZine(Act& c) {
  editor::StartChoice choice;
  choice.fold = stringArg(c.a, "fold");
  long vi = indexArgOr(c.a, "vi", 0);
  if (vi < 0 || vi > 1000) throw Error(tx("No such variant."));
  choice.vi = static_cast<int>(vi);
  choice.paper = stringArg(c.a, "paper");
  choice.o = orientationArg(c.a, "o");
  choice.name = member(c.a, "name").is_string() ? c.a["name"].get<std::string>() : "";
  choice.add = flagArgOr(c.a, "add", false);
  model::Random rnd = rndArg(c.a);
  nowArg(c.a);
  // start answers true when the zine's name is to be typed next, as after a blank name, and the
  // page learns it from this field.
  if (c.st.editor.start(choice, sheetDefaults(c.st.settings), rnd)) c.answer["rename"] = "zine";
  // Comes last: a refused start throws before it, and a started one leaves no name behind for the
  // next zine.
  c.st.chooser.setName("");
}

// The zine of the action's manifest (an object, or its text) with the
// photos' types and sizes the page read from their files.
Zine manifestArg(Act& c, model::Random& rnd) {
  const json& manifest = arg(c.a, "manifest");
  nowArg(c.a);
  model::ReadOptions options;
  // options takes addresses, so what they point at must still be there when the manifest is read
  // below. rnd belongs to the caller, which uses it again for awaitSpans.
  options.rnd = &rnd;
  options.font = editor::firstFont(c.st.settings);
  const json& photos = member(c.a, "photos");
  if (!photos.is_null()) {
    if (!photos.is_object()) throw Error(tx("Argument {0} must be an object.", {"photos"}));
    options.photos = &photos;
  }
  return manifest.is_string() ? model::readManifestText(manifest.get<std::string>(), options)
                              : model::readManifest(manifest, options);
}

// Spreads saved before photos across two pages were linked wait for their
// photo's size, and are linked now when it is known already.
void awaitSpans(Act& c, model::Random& rnd) {
  editor::EditorState& ed = c.st.editor;
  const Zine& z = ed.cur();
  // Erased first, because the early return below would otherwise leave candidates from earlier
  // content under the same openKey waiting.
  ed.spanCandidates.erase(z.openKey);
  auto candidates = model::spanCandidates(z, nowArg(c.a), rnd);
  if (candidates.empty()) return;
  ed.spanCandidates[z.openKey] = std::move(candidates);
  ed.recoverSpans();
}

void openZine(Act& c) {
  model::Random rnd = rndArg(c.a);
  c.st.editor.open(manifestArg(c, rnd));
  awaitSpans(c, rnd);
}

// A version restored: in the place of the zine, which keeps its lasting id.
void restoreZine(Act& c) {
  int index = c.st.editor.zineIndex(static_cast<int>(indexArgOr(c.a, "zine", -1)));
  model::Random rnd = rndArg(c.a);
  c.st.editor.replaceZine(index, manifestArg(c, rnd));
  awaitSpans(c, rnd);
}

void addSheet(Act& c) {
  model::Random rnd = rndArg(c.a);
  // addSheet answers false when no zine is open to take the sheet; the page is then told to show
  // the chooser.
  if (!c.st.editor.addSheet(sheetDefaults(c.st.settings), rnd)) c.answer["chooser"] = true;
}

void deleteSheet(Act& c) {
  int i = sheetIndex(c.a);
  bool confirmed = flagArgOr(c.a, "confirmed", false);
  const Zine& z = c.st.editor.cur();
  // The name is copied before the deletion, as z refers to the live zine and the sheet may be gone
  // afterwards. An index past the end gives an empty name here and is left to deleteSheet to
  // judge.
  std::string name = i < static_cast<int>(z.sheets.size()) ? z.sheets[static_cast<size_t>(i)].name : "";
  // False means nothing was deleted and the user must be asked; the page repeats the action with
  // confirmed set to go through with it. An untouched sheet goes without this.
  if (!c.st.editor.deleteSheet(i, confirmed))
    c.answer["ask"] = {{"title", tx("Delete sheet “") + name + tx("”?")},
                       {"message", tx("Its photo placements and text go with it. Photos stay in Pictures.")},
                       {"button", tx("Delete")}};
}

void setPaper(Act& c) {
  std::string p = editor::trimmed(stringArg(c.a, "p"));
  size_t n = c.st.editor.setPaper(p);
  c.answer["toast"] = n > 1 ? tx("Every sheet is now {0}.", {p}) : tx("The sheet is now {0}.", {p});
}

json tabsView(const json&, const Engine::State& st) {
  const editor::EditorState& ed = st.editor;
  bool startPage = ed.startPageShown();
  json zines = json::array();
  for (size_t i = 0; i < ed.zines().size(); ++i) {
    const Zine& z = ed.zines()[i];
    // While the start page shows, no tab counts as current, though the zine field below still
    // gives the index of the zine underneath.
    zines.push_back({{"name", z.name},
                     {"key", z.openKey},
                     {"current", static_cast<int>(i) == ed.current() && !startPage},
                     {"dirty", model::isDirty(z)}});
  }
  json sheets = json::array();
  const Zine* cur = ed.currentZine();
  if (cur)
    for (size_t i = 0; i < cur->sheets.size(); ++i)
      sheets.push_back({{"name", cur->sheets[i].name},
                        {"current", static_cast<int>(i) == cur->sa},
                        {"untouched", editor::EditorState::untouched(cur->sheets[i])}});
  return {{"zines", zines},
          {"startPage", startPage},
          {"sheets", sheets},
          {"zine", cur ? json(ed.current()) : json()},
          {"sheet", cur ? json(cur->sa) : json()}};
}

json sheetView(const Sheet& s) {
  const model::Fold* fold = model::findFold(s.f);
  const model::Variant& v = model::sheetVariant(s);
  // A fold id that findFold does not know is shown as it is, in the heading too; a known one gives
  // "Trip · Eight-page mini · A4".
  std::string foldName = fold ? tx(fold->n) : s.f;
  // o is wrapped in a string because json stores a bare char as its number, 108 for l.
  return {{"name", s.name},
          {"fold", s.f},
          {"foldName", foldName},
          {"variant", tx(v.t)},
          {"vi", s.vi},
          {"paper", s.p},
          {"o", std::string(1, s.o)},
          {"pw", model::num(s.pw)},
          {"ph", model::num(s.ph)},
          {"sides", s.sides.size()},
          {"side", s.shownSide},
          {"spine", s.spine.has_value()},
          {"heading", s.name + " · " + foldName + " · " + s.p}};
}

json editorView(const json&, const Engine::State& st) {
  const Zine* z = st.editor.currentZine();
  if (!z) return {{"zine", nullptr}, {"name", ""}, {"sheets", json::array()}, {"sheet", nullptr}, {"side", nullptr}};
  json sheets = json::array();
  for (const Sheet& s : z->sheets) sheets.push_back(sheetView(s));
  // Reading the shown side needs a sheet at index sa. The editor's refusal to delete the last
  // sheet keeps that possible.
  return {{"zine", st.editor.current()},
          {"name", z->name},
          {"sheets", sheets},
          {"sheet", z->sa},
          {"side", z->sheets[static_cast<size_t>(z->sa)].shownSide}};
}

}  // namespace

// Fills the tables that dispatch and view search by name. Actions get a copy of the state that is
// committed only if they return, so a handler may throw midway; views get the state as const.
void registerEditorActions(Actions& actions, Views& views) {
  actions["zine.start"] = startZine;
  actions["zine.open"] = openZine;
  actions["zine.restore"] = restoreZine;
  actions["zine.switch"] = [](Act& c) { c.st.editor.switchZine(zineArg(c.a)); };
  actions["zine.close"] = [](Act& c) { c.st.editor.closeZine(zineArg(c.a)); };
  actions["zine.move"] = [](Act& c) {
    c.st.editor.moveZine(static_cast<int>(indexArg(c.a, "from")), static_cast<int>(indexArg(c.a, "to")));
  };
  actions["zine.rename"] = [](Act& c) { c.st.editor.renameZine(stringArg(c.a, "name")); };
  actions["zine.paper"] = setPaper;
  // The page hands back the signature it stored. One that does not match the zine leaves it dirty,
  // so a change made while the page was saving still shows as unsaved.
  actions["zine.saved"] = [](Act& c) { c.st.editor.markSaved(zineArg(c.a), stringArg(c.a, "sig")); };
  actions["sheet.add"] = addSheet;
  actions["sheet.delete"] = deleteSheet;
  // Positions are not refused here: a move onto itself or out of range, such as 0 to 9, is passed
  // on and does nothing.
  actions["sheet.move"] = [](Act& c) {
    c.st.editor.moveSheet(static_cast<int>(indexArg(c.a, "from")), static_cast<int>(indexArg(c.a, "to")));
  };
  actions["sheet.rename"] = [](Act& c) { c.st.editor.renameSheet(sheetIndex(c.a), stringArg(c.a, "name")); };
  actions["sheet.activate"] = [](Act& c) { c.st.editor.activate(sheetIndex(c.a)); };
  actions["side.show"] = [](Act& c) {
    long side = indexArg(c.a, "side");
    // Only bounds the cast. Whether the fold has that side is for showSide to say: side 1 of the
    // one-sided mini8 passes here and is refused there.
    if (side < 0 || side > 1000) throw Error(tx("No such side."));
    c.st.editor.showSide(sheetIndex(c.a), static_cast<int>(side));
  };
  actions["page.land"] = [](Act& c) { c.st.editor.land(flagArg(c.a, "start")); };

  views["tabs"] = tabsView;
  views["editor"] = editorView;
  views["manifest"] = [](const json& args, const Engine::State& st) {
    return model::manifestJson(viewedZine(args, st), nowArg(args));
  };
  views["sig"] = [](const json& args, const Engine::State& st) {
    const Zine& z = viewedZine(args, st);
    return json{{"sig", model::sig(z)}, {"dirty", model::isDirty(z)}};
  };
  views["summary"] = [](const json& args, const Engine::State& st) { return model::summaryJson(viewedZine(args, st)); };
}

}  // namespace qf::api
