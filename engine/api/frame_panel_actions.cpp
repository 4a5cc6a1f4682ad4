// The Selection section for a frame part: crop sliders and buttons, border and corners.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/editor/gestures/frame_ops.h"
#include "engine/editor/panel/frame_panel.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/split_frames.h"

namespace qf::api {

using nlohmann::json;
namespace panel = editor::panel;

namespace {

// Where the selected part is: the current sheet and side, its panel and path.
struct Where {
  int sheet = -1, side = 0, panel = -1;
  std::string path;
};

// Gives nothing when no sheet is current, when the selection is not a part, when its panel lies
// past the side's frames, or when its path leads nowhere or to a frame that is split further. The
// view and the actions both go through here, so they agree on what counts as selected.
std::optional<Where> where(const editor::EditorState& ed) {
  const model::Sheet* s = ed.currentSheet();
  const auto& sel = ed.work.sel;
  if (!s || !sel.isPart()) return std::nullopt;
  const auto& frames = s->sides[static_cast<size_t>(s->shownSide)].frames;
  if (sel.panel >= static_cast<int>(frames.size())) return std::nullopt;
  const model::Frame* part = model::frAt(frames[static_cast<size_t>(sel.panel)], sel.path);
  if (!part || part->split()) return std::nullopt;
  return Where{ed.currentZine()->sa, s->shownSide, sel.panel, sel.path};
}

// The selected part with its whole frame, for changing them.
struct Selected {
  Where at;
  model::Sheet* sheet = nullptr;
  model::Frame* frame = nullptr;
  model::Frame* part = nullptr;
};

// Finds the place by where(), then walks it again through the zine that may be changed. The
// pointers lead into the zine's own lists, so they hold only while no sheet or frame is added or
// removed; use them within the one action. The indexes in at remain for calls that take a place
// instead of a pointer.
Selected requirePart(Act& c) {
  std::optional<Where> w = where(c.st.editor);
  if (!w) throw Error(tx("Select a frame first."));
  Selected t;
  t.at = *w;
  t.sheet = &c.st.editor.currentZine()->sheets[static_cast<size_t>(w->sheet)];
  t.frame = &t.sheet->sides[static_cast<size_t>(w->side)].frames[static_cast<size_t>(w->panel)];
  t.part = model::frAt(*t.frame, w->path);
  return t;
}

// Called last in each action: a refused one throws before it gets here and reports neither flag.
void changed(Act& c) {
  c.answer["done"] = true;
  c.answer["redraw"] = true;
}

// The limits travel with the values, so the page needs no copy of them. Their keys differ from
// those of the values: pd limits spacing, pp limits sides and rc limits corners.
json panelJson(const panel::FramePanel& p) {
  return {{"header", p.header},
          {"photo", p.photo},
          {"name", p.name},
          {"piece", p.pieceLine},
          {"z", p.z},
          {"r", p.r},
          {"turn", p.turn},
          {"half", p.half},
          {"w", p.w},
          {"h", p.h},
          {"eachSide", p.eachSide},
          {"spacing", p.spacing},
          {"sides", p.sides},
          {"corners", p.corners},
          {"ownSpacing", p.ownSpacing},
          {"ownCorners", p.ownCorners},
          {"turned", p.turned},
          {"ranges",
           {{"z", panel::rangeJson(panel::zoomRange)},
            {"r", panel::rangeJson(panel::turnRange)},
            {"pd", panel::rangeJson(panel::spacingRange)},
            {"pp", panel::rangeJson(panel::sideRange)},
            {"rc", panel::rangeJson(panel::cornerRange)}}}};
}

}  // namespace

void registerFramePanelActions(Actions& actions, Views& views) {
  // The selected part as the section shows it, or null with nothing (or a text) selected.
  views["panel.frame"] = [](const json&, const Engine::State& st) -> json {
    // A selection that no longer fits the sheet also ends here as null, not as an error; the
    // actions throw in the same case.
    std::optional<Where> w = where(st.editor);
    if (!w) return nullptr;
    json out = panelJson(panel::framePanel(*st.editor.currentZine(), w->sheet, w->side, w->panel, w->path));
    out["panel"] = w->panel;
    out["path"] = w->path;
    return out;
  };

  // {field: "z" | "r", value, nw?, nh?}: a slider on the photo's crop. nw × nh,
  // when given, is the photo's natural size, which the protection needs.
  actions["frame.set"] = [](Act& c) {
    Selected t = requirePart(c);
    // The crop belongs to the selected part, so it is the part that must have a photo. The border
    // and corner actions below change the whole frame and need none.
    if (t.part->id.empty()) throw Error(tx("This frame has no photo."));
    std::string field = stringArg(c.a, "field");
    // The length is tested first, so field[0] is read only from a one-letter name. "zoom" fails on
    // its length, while "x" passes that and is refused by setCrop. setCrop works from the editor
    // state, so t serves only for the checks above.
    if (field.size() != 1 || !editor::gestures::setCrop(c.st.editor, field[0], numberArg(c.a, "value")))
      throw Error(tx("Argument {0} must be z or r.", {"field"}));
    c.answer["active"] = true;
    changed(c);
  };
  actions["frame.sides"] = [](Act& c) {
    Selected t = requirePart(c);
    panel::setEachSide(*t.frame, *t.sheet, flagArg(c.a, "each"));
    changed(c);
  };
  actions["frame.spacing"] = [](Act& c) {
    Selected t = requirePart(c);
    panel::setSpacing(*t.frame, numberArg(c.a, "value"));
    changed(c);
  };
  actions["frame.side"] = [](Act& c) {
    Selected t = requirePart(c);
    long side = indexArg(c.a, "side");
    // Checked before the cast to int, so a large number cannot wrap round into the valid range.
    if (side < 0 || side > 3) throw Error(tx("Argument {0} must be 0 to 3.", {"side"}));
    // Sets one side and leaves the others: with spacing 4 and each side on, side 2 at 6 gives 4,
    // 4, 6, 4.
    panel::setSide(*t.frame, *t.sheet, static_cast<int>(side), numberArg(c.a, "value"));
    changed(c);
  };
  actions["frame.corners"] = [](Act& c) {
    Selected t = requirePart(c);
    panel::setCorners(*t.frame, numberArg(c.a, "value"));
    changed(c);
  };
  actions["frame.pageSettings"] = [](Act& c) {
    Selected t = requirePart(c);
    // Drops the frame's own border and corners; an empty frame is then saved with nothing but its
    // id.
    panel::usePageSettings(*t.frame);
    changed(c);
  };
  actions["frame.copyAll"] = [](Act& c) {
    Selected t = requirePart(c);
    // Answers with the number of sheets that took the copy. The source is not counted and a sheet
    // with another fold is passed over: two mini8 sheets and an accordion give 1.
    c.answer["sheets"] = panel::copyToAllSheets(*c.st.editor.currentZine(), t.at.sheet, t.at.side, t.at.panel);
    changed(c);
  };
}

}  // namespace qf::api
