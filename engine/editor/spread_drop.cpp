/*
 * Puts one photo across two pages, either as an edit of the zine or on a copy for the preview.
 * Both ways first work out the crops in a shared step that also does the refusing, then hand them
 * to placeSpan, so the preview shows what the drop would do to the two pages. Only the edit
 * empties the frame the photo came from, moves the selection and takes checkpoints.
 */
#include "engine/editor/spread_drop.h"

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/split_frames.h"

namespace qf::editor {

namespace {

// Changes nothing itself. Two equal pages are refused like a missing one, since a span needs two
// different frames.
std::array<model::SpanCrop, 2> planFor(const EditorState& ed, const model::Zine& z,
                                       const std::array<model::PageRef, 2>& pages, const std::string& photo) {
  if (model::findPhoto(z, photo) < 0) throw Error(tx("That photo is not in Pictures."));
  if (pages[0] == pages[1] || !model::pageFrame(z, pages[0]) || !model::pageFrame(z, pages[1]))
    throw Error(tx("No such page."));
  auto n = gestures::spanSizes(ed.work)(photo);
  if (!n) throw Error(tx("The photo is not loaded yet."));
  return model::spanPlan(z, pages, n->w, n->h);
}

}  // namespace

void spreadDrop(EditorState& ed, const std::array<model::PageRef, 2>& pages, const std::string& photo,
                const std::optional<gestures::CarrySource>& from, const std::string& key) {
  model::Zine& z = ed.cur();
  // This can throw, so it runs before the first checkpoint and before any change.
  auto plan = planFor(ed, z, pages, photo);
  ed.checkpoint();
  // A photo carried out of a frame moves: its old place empties, unless it
  // is one of the two frames the photo now fills.
  if (from) {
    model::PageRef was{from->sheet, from->side, from->panel};
    model::Frame* src = model::pageFrame(z, was);
    const model::Frame* part = src ? model::frAt(*src, from->path) : nullptr;
    // The frame is taken out only if it still holds this photo, so an outdated path removes
    // nothing else.
    if (part && part->id == photo && !(was == pages[0]) && !(was == pages[1])) model::frOut(*src, from->path);
  }
  model::placeSpan(z, pages, photo, plan, key);
  z.sa = pages[0].sheet;
  z.sheets[static_cast<size_t>(pages[0].sheet)].shownSide = pages[0].side;
  ed.work.reset();
  // Set after the reset, so this selection is the one that remains.
  ed.work.sel.panel = pages[0].panel;
  ed.checkpoint("Across two pages");
}

model::Zine spreadPreview(const EditorState& ed, const std::array<model::PageRef, 2>& pages,
                          const std::string& photo) {
  // A full copy, so the placing below and its "preview" key never reach the edited zine.
  model::Zine z = ed.cur();
  model::placeSpan(z, pages, photo, planFor(ed, z, pages, photo), "preview");
  return z;
}

}  // namespace qf::editor
