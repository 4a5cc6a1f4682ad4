// The Page and Spine sections of the side panel and the "Change fold" dialog.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/editor/lists.h"
#include "engine/editor/panel/font_menu.h"
#include "engine/editor/panel/page_panel.h"
#include "engine/editor/settings.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/manifest.h"
#include "engine/model/pour.h"

namespace qf::api {

using nlohmann::json;
using model::Sheet;
using model::Zine;
namespace panel = editor::panel;

namespace {

// Sheets of a spine fold always carry their settings; should one ever lack
// them, the section shows (and a first change stores) the plain defaults.
model::Spine missingSpine(const Engine::State& st) { return model::freshSpine(0, editor::firstFont(st.settings)); }

// For a sheet without a spine, "spine" stays null and the keys spineRanges and fonts are left out
// altogether, so the page should look at hasSpine first.
json pageView(const json&, const Engine::State& st) {
  const Sheet& s = st.editor.curSheet();
  bool spine = model::hasSpine(s);
  json out = {{"pad", model::num(s.pad)},
              {"rc", model::num(s.rc)},
              {"paper", s.p},
              {"hasSpine", spine},
              {"spine", nullptr},
              {"ranges", {{"pad", panel::rangeJson(panel::padRange)}, {"rc", panel::rangeJson(panel::cornersRange)}}}};
  if (spine) {
    // Works on a copy: the state is const here, so showing the defaults does not store them.
    // setSpine does that on the first change.
    model::Spine shown = s.spine ? *s.spine : missingSpine(st);
    out["spine"] = model::spineJson(shown);
    out["spineRanges"] = panel::spineRanges();
    out["fonts"] = panel::fontMenu(editor::switchedOn(member(st.settings, "f")), shown.font);
  }
  return out;
}

// The dialog's choice: what the page asks for, else the current sheet's own.
struct FoldPick {
  std::string fold;
  int vi = 0;
  char o = 'p';
};

// Each argument replaces the sheet's value on its own. A call that names only a fold therefore
// keeps the sheet's variant number: from variant 2, asking for another fold means variant 2 of
// that fold.
FoldPick foldPick(const json& a, const Sheet& s) {
  FoldPick p{s.f, s.vi, s.o};
  if (!member(a, "fold").is_null()) p.fold = stringArg(a, "fold");
  long vi = indexArgOr(a, "vi", p.vi);
  // This bound only makes the cast to int harmless. Whether the fold has such a variant is left to
  // the model's own check.
  if (vi < 0 || vi > 1000) throw Error(tx("No such variant."));
  p.vi = static_cast<int>(vi);
  if (!member(a, "o").is_null()) p.o = orientationArg(a, "o");
  return p;
}

// Reads its arguments through foldPick just as refold does, so the same arguments describe the
// same choice in the dialog and when it is applied.
json foldDialogView(const json& args, const Engine::State& st) {
  const Zine& z = st.editor.cur();
  const Sheet& s = st.editor.curSheet();
  FoldPick p = foldPick(args, s);
  json entries = json::array();
  for (const model::FoldChoice& c : model::foldChoices(member(st.settings, "z"), s))
    entries.push_back({{"fold", c.fold}, {"vi", c.vi}, {"label", c.label}});
  return {{"entries", entries},
          {"fold", p.fold},
          {"vi", p.vi},
          {"o", std::string(1, p.o)},
          {"line", model::changeFoldLine(z, p.fold, p.vi)},
          {"canApply", model::canChangeFold(z, p.fold, p.vi, p.o)}};
}

// Acts on the current sheet, and the answer carries only the redraw flag, not the stored value.
void setPad(Act& c) {
  panel::setPad(c.st.editor.curSheet(), numberArg(c.a, "value"));
  c.answer["redraw"] = true;
}

void setCorners(Act& c) {
  panel::setCorners(c.st.editor.curSheet(), numberArg(c.a, "value"));
  c.answer["redraw"] = true;
}

// The sheet must be of a spine fold; otherwise the call is refused before anything is written.
void setSpine(Act& c) {
  Sheet& s = c.st.editor.curSheet();
  if (!model::hasSpine(s)) throw Error(tx("This sheet has no spine."));
  // setSpineField changes one field of an existing spine, so the defaults have to be in place
  // first. The other fields then keep the values pageView was showing.
  if (!s.spine) s.spine = missingSpine(c.st);
  panel::setSpineField(*s.spine, stringArg(c.a, "field"), arg(c.a, "value"));
  c.answer["redraw"] = true;
}

void refold(Act& c) {
  FoldPick p = foldPick(c.a, c.st.editor.curSheet());
  model::Random rnd = rndArg(c.a);
  // Prepared before it is known whether the new fold uses a spine, so that changeFold has one at
  // hand.
  model::Spine fresh = model::freshSpine(rnd.unit(), editor::firstFont(c.st.settings));
  std::string unlinked;
  auto r = c.st.editor.changeFold(p.fold, p.vi, p.o, fresh, &unlinked);
  // A change that cannot be made is a normal answer with done false, and the page gets neither
  // toast nor redraw.
  c.answer["done"] = r.has_value();
  if (!r) return;
  if (!unlinked.empty()) c.answer["toast"] = unlinked;
  // Read after the change, so the page gets the sheet index as changeFold left it.
  c.answer["sheet"] = c.st.editor.cur().sa;
  c.answer["redraw"] = true;
  if (r->pictures) c.answer["pictures"] = true;
}

}  // namespace

void registerPagePanelActions(Actions& actions, Views& views) {
  actions["sheet.pad"] = setPad;
  actions["sheet.corners"] = setCorners;
  actions["spine.set"] = setSpine;
  actions["zine.refold"] = refold;

  views["panel.page"] = pageView;
  views["fold.dialog"] = foldDialogView;
}

}  // namespace qf::api
