/*
 * Sorts the bank for display and counts, empties or fills the frames that hold given photos.
 * Frames form a tree through `parts`, and counting and emptying share one walk over its leaves
 * with the same test, so they give the same number for the same zine and ids. Taking photos out of
 * the bank does not touch frames, and emptying frames does not touch the bank, so a full removal
 * needs both calls. The text functions work only from names and a frame count handed to them.
 */
#include "engine/pictures/pictures_list.h"

#include <utility>

#include "engine/editor/undo.h"
#include "engine/i18n/tx.h"
#include "engine/model/split_frames.h"

namespace qf::pictures {

namespace {

// Goes down to any depth. A split frame is never passed to `fn` itself, only its unsplit
// descendants, so an id on a split frame is not looked at.
template <typename FrameT, typename Fn>
void walkLeaves(FrameT& f, Fn& fn) {
  if (f.split()) {
    for (auto& p : f.parts) walkLeaves(p, fn);
  } else {
    fn(f);
  }
}

// Every leaf of every frame of the zine; changeable when the zine is.
template <typename ZineT, typename Fn>
void eachLeaf(ZineT& zine, Fn fn) {
  for (auto& sheet : zine.sheets)
    for (auto& side : sheet.sides)
      for (auto& frame : side.frames) walkLeaves(frame, fn);
}

}  // namespace

std::vector<ListedPhoto> picturesList(const model::Zine& zine) {
  const std::set<std::string> used = editor::usedPhotos(zine);
  // Filling two lists in one pass keeps the bank's order within each group without sorting.
  std::vector<ListedPhoto> unusedOnes, usedOnes;
  for (const model::Photo& p : zine.bank) {
    ListedPhoto one{p.id, p.name, p.t.value_or(std::string()), used.count(p.id) > 0};
    (one.used ? usedOnes : unusedOnes).push_back(std::move(one));
  }
  unusedOnes.insert(unusedOnes.end(), usedOnes.begin(), usedOnes.end());
  return unusedOnes;
}

size_t framesUsing(const model::Zine& zine, const std::set<std::string>& ids) {
  size_t n = 0;
  // Adds 1 or 0 per leaf; the test for an empty id keeps blank frames out even when `ids` holds an
  // empty string.
  eachLeaf(zine, [&](const model::Frame& f) { n += !f.id.empty() && ids.count(f.id); });
  return n;
}

size_t emptyFramesUsing(model::Zine& zine, const std::set<std::string>& ids) {
  size_t n = 0;
  eachLeaf(zine, [&](model::Frame& f) {
    if (f.id.empty() || !ids.count(f.id)) return;
    model::frClear(f);
    ++n;
  });
  return n;
}

std::vector<std::string> removeFromPictures(model::Zine& zine, const std::set<std::string>& ids) {
  std::vector<std::string> names;
  std::vector<model::Photo> kept;
  // Kept photos are moved, not copied, so the old bank is half emptied during the loop and must be
  // replaced right after it.
  for (model::Photo& p : zine.bank) {
    if (ids.count(p.id))
      names.push_back(p.name);
    else
      kept.push_back(std::move(p));
  }
  zine.bank = std::move(kept);
  return names;
}

std::string photosLabel(const std::vector<std::string>& names) {
  if (names.size() == 1) return "“" + names.front() + "”";
  return tx("{0} photos", {std::to_string(names.size())});
}

std::string removeQuestion(const std::vector<std::string>& names, size_t frames) {
  // The verb follows the number of photos and the ending of "frame" follows `frames`, so two
  // photos in one frame read "They are used in 1 frame".
  return tx("Remove {0} from Pictures?\n\n{1} used in {2} frame{3}, which will be left empty.",
            {photosLabel(names), names.size() == 1 ? tx("It is") : tx("They are"), std::to_string(frames),
             frames == 1 ? "" : "s"});
}

std::string removedMessage(const std::vector<std::string>& names) {
  const std::string what =
      names.size() == 1 ? names.front() : tx("{0} photos", {std::to_string(names.size())});
  return tx("Removed ") + what + tx(" from Pictures");
}

void placePicture(model::Frame& part, const std::string& id) {
  // Clearing has to come first, as it would also wipe an id that was already set.
  model::frClear(part);
  part.id = id;
}

}  // namespace qf::pictures
