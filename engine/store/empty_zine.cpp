/*
 * Tells whether a zine is still untouched: the bank and the name are checked first, then each side
 * is searched until a text or photo turns up.
 */
#include "engine/store/empty_zine.h"

#include "engine/i18n/tx.h"

namespace qf::store {

namespace {

// Looks through split parts at any depth, and at a frame's own id whether or not it has parts.
bool holdsPhoto(const model::Frame& f) {
  if (!f.id.empty()) return true;
  for (const model::Frame& part : f.parts)
    if (holdsPhoto(part)) return true;
  return false;
}

}  // namespace

bool isEmptyZine(const model::Zine& zine) {
  if (!zine.bank.empty() || zine.name != tx("Untitled zine")) return false;
  for (const model::Sheet& s : zine.sheets)
    for (const model::SheetSide& side : s.sides) {
      if (!side.texts.empty()) return false;
      for (const model::Frame& f : side.frames)
        if (holdsPhoto(f)) return false;
    }
  return true;
}

}  // namespace qf::store
