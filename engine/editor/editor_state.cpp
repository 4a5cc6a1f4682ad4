/*
 * Holds the open zines, the one being worked on and an undo history for each. Zines and histories
 * are parallel vectors, so whatever adds, removes or moves an entry in one does the same in the
 * other. Operations that leave a sheet, side or zine first call checkpoint, which records pending
 * edits of the current zine, then reset the work in progress, and only then change the index. That
 * order matters because checkpoint reads both the current index and the work. Most refusals are
 * thrown before anything has been changed.
 */
#include "engine/editor/editor_state.h"

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/manifest.h"
#include "engine/model/papers.h"
#include "engine/model/pour.h"
#include "engine/model/sig.h"
#include "engine/pictures/pictures_list.h"

namespace qf::editor {

using nlohmann::json;
using model::Sheet;
using model::Zine;

std::string trimmed(const std::string& text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

namespace {

// The sign is tested before the cast, since a negative int would turn into a huge size_t.
bool validIndex(int i, size_t size) { return i >= 0 && static_cast<size_t>(i) < size; }

// The random source is used only for folds with a spine, so other sheets do not advance it.
Sheet newSheet(const std::string& name, const std::string& fold, int vi, const std::string& paper, char o,
               double pad, double rc, const NewSheetDefaults& defaults, model::Random& rnd) {
  Sheet s = model::blankSheet(name, fold, vi, paper, o, pad, rc);
  if (model::hasSpine(s)) s.spine = model::freshSpine(rnd.unit(), defaults.font);
  return s;
}

}  // namespace

const Zine* EditorState::currentZine() const {
  return validIndex(current_, zines_.size()) ? &zines_[static_cast<size_t>(current_)] : nullptr;
}

Zine* EditorState::currentZine() {
  return validIndex(current_, zines_.size()) ? &zines_[static_cast<size_t>(current_)] : nullptr;
}

// A negative index stands for the current zine. With no zine open the current index is -1 itself,
// so the check still throws.
int EditorState::zineIndex(int index) const {
  int i = index < 0 ? current_ : index;
  if (!validIndex(i, zines_.size())) throw Error(tx("No such zine."));
  return i;
}

const Zine& EditorState::zineAt(int index) const { return zines_[static_cast<size_t>(zineIndex(index))]; }

// A zine always keeps a sheet and each sheet a side, and the active sheet and
// shown side are kept in range; the checks guard that promise all the same.
const Sheet* EditorState::currentSheet() const {
  const Zine* z = currentZine();
  if (!z || !validIndex(z->sa, z->sheets.size())) return nullptr;
  const Sheet& s = z->sheets[static_cast<size_t>(z->sa)];
  return validIndex(s.shownSide, s.sides.size()) ? &s : nullptr;
}

Sheet* EditorState::currentSheet() {
  // The const version does the checks for both. Casting const away is allowed because this
  // overload runs only on a non-const object, which owns the sheet.
  return const_cast<Sheet*>(static_cast<const EditorState&>(*this).currentSheet());
}

const Zine& EditorState::cur() const {
  const Zine* z = currentZine();
  // Testing the sheet here as well is what lets curSheet and curSide index without checks of their
  // own.
  if (!z || !currentSheet()) throw Error(tx("No zine is open."));
  return *z;
}

Zine& EditorState::cur() { return const_cast<Zine&>(static_cast<const EditorState&>(*this).cur()); }

const Sheet& EditorState::curSheet() const {
  const Zine& z = cur();
  return z.sheets[static_cast<size_t>(z.sa)];
}

Sheet& EditorState::curSheet() { return const_cast<Sheet&>(static_cast<const EditorState&>(*this).curSheet()); }

const model::SheetSide& EditorState::curSide() const {
  const Sheet& s = curSheet();
  return s.sides[static_cast<size_t>(s.shownSide)];
}

model::SheetSide& EditorState::curSide() {
  return const_cast<model::SheetSide&>(static_cast<const EditorState&>(*this).curSide());
}

Sheet& EditorState::sheetAt(int sheet) {
  Zine& z = cur();
  if (!validIndex(sheet, z.sheets.size())) throw Error(tx("No such sheet."));
  return z.sheets[static_cast<size_t>(sheet)];
}

// Two sheets with equal keys agree in name, padding, corner radius, sides and spine. Other fields
// do not count: setting another paper alone changes p, pw and ph, none of which is compared by
// itself.
std::string EditorState::untouchedKey(const Sheet& s) {
  json j = model::sheetJson(s);
  json key = json::object();
  for (const char* k : {"name", "pad", "rc", "sides", "spine"})
    if (j.contains(k)) key[k] = j[k];
  return key.dump();
}

// A sheet without addedAs counts as touched, so deleting it needs confirmation.
bool EditorState::untouched(const Sheet& s) { return s.addedAs && *s.addedAs == untouchedKey(s); }

// The counter only goes up, so a key is not given out again after its zine is closed. Unlike an
// index, it still names the same zine after others are moved or closed.
std::string EditorState::freshZineKey() { return "z" + std::to_string(nextZineKey_++); }

Zine* EditorState::zineByKey(const std::string& key) {
  for (Zine& z : zines_)
    if (z.openKey == key) return &z;
  return nullptr;
}

bool EditorState::start(const StartChoice& c, const NewSheetDefaults& d, model::Random& rnd) {
  const model::Fold* fold = model::findFold(c.fold);
  if (!fold) throw Error(tx("Unknown fold: {0}", {c.fold}));
  if (!validIndex(c.vi, fold->v.size())) throw Error(tx("No such variant."));
  if (c.o != 'p' && c.o != 'l') throw Error(tx("Orientation must be p or l."));
  if (trimmed(c.paper).empty()) throw Error(tx("A paper size needs a name."));
  std::string name = trimmed(c.name);
  bool unnamed = name.empty();
  if (unnamed) name = tx("Untitled zine");
  Sheet sheet = newSheet(name, fold->id, c.vi, trimmed(c.paper), c.o, d.pad, d.rc, d, rnd);

  // With no zine open the request to add falls through and makes a new zine.
  if (c.add && currentZine()) {
    Zine& z = cur();
    z.sheets.push_back(std::move(sheet));
    z.sa = static_cast<int>(z.sheets.size() - 1);
    work.reset();
    startPage_ = false;
    return false;
  }
  // Must come before current_ changes, because it records the zine that is being left.
  checkpoint();
  Zine z;
  z.name = name;
  z.sheets.push_back(std::move(sheet));
  z.sa = 0;
  // Signed straight away, so a new zine starts out equal to its saved state.
  z.savedSig = model::sig(z);
  z.openKey = freshZineKey();
  zines_.push_back(std::move(z));
  // The history begins with the zine as stored, and both vectors grow together.
  histories_.emplace_back(zines_.back());
  current_ = static_cast<int>(zines_.size() - 1);
  work.reset();
  startPage_ = false;
  return unnamed;
}

void EditorState::open(Zine zine) {
  if (zine.sheets.empty()) throw Error(tx("no sheets in file"));
  for (Sheet& s : zine.sheets) s.shownSide = 0;
  if (!validIndex(zine.sa, zine.sheets.size())) zine.sa = 0;
  // Signed after the shown sides and active sheet are put in order, so those adjustments cannot
  // look like unsaved changes.
  zine.savedSig = model::sig(zine);
  zine.openKey = freshZineKey();
  checkpoint();
  zines_.push_back(std::move(zine));
  histories_.emplace_back(zines_.back());
  current_ = static_cast<int>(zines_.size() - 1);
  work.reset();
  startPage_ = false;
}

bool EditorState::addSheet(const NewSheetDefaults& d, model::Random& rnd) {
  Zine* z = currentZine();
  if (!z) return false;
  // This reference points into the vector that grows below, and push_back may move its elements.
  // Every use of it has to stay above that call.
  const Sheet& like = z->sheets[static_cast<size_t>(z->sa)];
  std::string name = tx("Sheet ") + std::to_string(z->sheets.size() + 1);
  Sheet s = newSheet(name, like.f, like.vi, like.p, like.o, like.pad, like.rc, d, rnd);
  // The size is copied along with the paper's name, so the new sheet matches its model even where
  // the name alone would give another size.
  s.pw = like.pw;
  s.ph = like.ph;
  // Taken when the sheet is complete and before the user can reach it; untouched compares against
  // this later.
  s.addedAs = untouchedKey(s);
  z->sheets.push_back(std::move(s));
  z->sa = static_cast<int>(z->sheets.size() - 1);
  work.reset();
  startPage_ = false;
  return true;
}

// False means that the sheet has been changed and the caller should ask first; nothing is deleted
// then. An untouched sheet goes without a question.
bool EditorState::deleteSheet(int sheet, bool confirmed) {
  Zine& z = cur();
  if (!validIndex(sheet, z.sheets.size())) throw Error(tx("No such sheet."));
  if (z.sheets.size() <= 1) throw Error(tx("A zine keeps at least one sheet."));
  if (!confirmed && !untouched(z.sheets[static_cast<size_t>(sheet)])) return false;
  z.sheets.erase(z.sheets.begin() + sheet);
  // The selection lies on the active sheet: it goes with that sheet, and
  // stays (at its new index) when another sheet goes.
  if (z.sa == sheet)
    work.reset();
  else
    sheetsRenumbered();
  // With sheet 3 active, deleting sheet 1 makes it sheet 2. If the active sheet was the last one,
  // the index now points past the end and the next line moves it to the new last sheet.
  if (z.sa > sheet) --z.sa;
  if (z.sa >= static_cast<int>(z.sheets.size())) z.sa = static_cast<int>(z.sheets.size() - 1);
  return true;
}

void EditorState::moveSheet(int from, int to) {
  Zine& z = cur();
  if (from == to || !validIndex(from, z.sheets.size()) || !validIndex(to, z.sheets.size())) return;
  // Pending edits become a step of their own, so undoing the move does not take them along.
  checkpoint();
  sheetsRenumbered();
  Sheet moving = std::move(z.sheets[static_cast<size_t>(from)]);
  z.sheets.erase(z.sheets.begin() + from);
  // The target is the position after removal: moving 0 to 2 in A, B, C gives B, C, A. If B was
  // active at 1, it is now at 0.
  z.sheets.insert(z.sheets.begin() + to, std::move(moving));
  // The active sheet stays the same sheet wherever it now stands.
  if (z.sa == from)
    z.sa = to;
  else if (from < z.sa && to >= z.sa)
    --z.sa;
  else if (from > z.sa && to <= z.sa)
    ++z.sa;
  checkpoint("Move sheet");
}

void EditorState::sheetsRenumbered() {
  // A gesture holds sheets by index (a photo carried out of a frame): it
  // could land on another sheet, so it stops; the photo never left its frame.
  work.state = gestures::Idle{};
}

void EditorState::renameSheet(int sheet, const std::string& name) {
  Sheet& s = sheetAt(sheet);
  std::string n = trimmed(name);
  if (!n.empty() && n != s.name) s.name = n;
}

void EditorState::activate(int sheet) {
  // Called only for its check, which throws on a bad index before anything changes.
  sheetAt(sheet);
  if (cur().sa != sheet) {
    checkpoint();
    work.reset();
  }
  cur().sa = sheet;
  startPage_ = false;
}

void EditorState::showSide(int sheet, int side) {
  Sheet& s = sheetAt(sheet);
  if (!validIndex(side, s.sides.size())) throw Error(tx("No such side."));
  // Showing what is already shown keeps the selection and records nothing.
  if (cur().sa != sheet || s.shownSide != side) {
    checkpoint();
    work.reset();
  }
  s.shownSide = side;
  cur().sa = sheet;
}

size_t EditorState::setPaper(const std::string& paper) {
  Zine& z = cur();
  std::string p = trimmed(paper);
  if (p.empty()) throw Error(tx("A paper size needs a name."));
  for (Sheet& s : z.sheets) {
    // The size is worked out for each sheet, because portrait and landscape sheets can share a
    // zine.
    model::SheetSize size = model::sheetSize(p, s.o);
    s.p = p;
    s.pw = size.w;
    s.ph = size.h;
  }
  return z.sheets.size();
}

// Returns nullopt, with the zine as it was, when the change is not possible. Otherwise unlinked,
// if given, receives the message about photos that no longer span two pages; it is empty when
// there are none.
std::optional<UndoHistory::Recorded> EditorState::changeFold(const std::string& fold, int vi, char o,
                                                             const model::Spine& fresh, std::string* unlinked) {
  Zine& z = cur();
  if (!model::canChangeFold(z, fold, vi, o)) return std::nullopt;
  checkpoint();
  model::reflowPages(z, fold, vi, o, fresh);
  std::string said = unlinkedMessage(model::unlinkStrays(z));
  if (unlinked) *unlinked = said;
  // The new fold may have fewer sides than the old one, so the view goes back to the first.
  z.sheets.at(static_cast<size_t>(z.sa)).shownSide = 0;
  work.reset();
  return checkpoint("Change fold");
}

std::vector<std::string> EditorState::removePictures(const std::set<std::string>& ids) {
  Zine& z = cur();
  checkpoint();
  // Frames are emptied before the photos leave the list, so no frame is left naming a photo that
  // has gone. The checkpoints on either side make the removal one undo step.
  pictures::emptyFramesUsing(z, ids);
  std::vector<std::string> names = pictures::removeFromPictures(z, ids);
  checkpoint("remove photos");
  return names;
}

void EditorState::switchZine(int zine) {
  if (!validIndex(zine, zines_.size())) throw Error(tx("No such zine."));
  if (zine != current_) {
    checkpoint();
    work.reset();
  }
  current_ = zine;
  // Picking the zine that is already current still leaves the start page.
  startPage_ = false;
}

void EditorState::replaceZine(int zine, Zine restored) {
  if (!validIndex(zine, zines_.size())) throw Error(tx("No such zine."));
  if (restored.sheets.empty()) throw Error(tx("no sheets in file"));
  for (Sheet& s : restored.sheets) s.shownSide = 0;
  if (!validIndex(restored.sa, restored.sheets.size())) restored.sa = 0;
  Zine& old = zines_[static_cast<size_t>(zine)];
  // The contents are replaced but the zine's identity is kept, and has to be copied before old is
  // overwritten. Clearing savedSig leaves the restored contents without a saved state to match.
  restored.storeId = old.storeId;
  restored.source = old.source;
  restored.openKey = old.openKey;
  restored.savedSig.reset();
  old = std::move(restored);
  // Earlier steps belong to the replaced contents, so undo starts again from the restored zine.
  histories_[static_cast<size_t>(zine)] = UndoHistory(old);
  current_ = zine;
  work.reset();
  startPage_ = false;
}

void EditorState::closeZine(int zine) {
  if (!validIndex(zine, zines_.size())) throw Error(tx("No such zine."));
  // The entry is found by the zine's key, so it has to go while the zine still exists.
  spanCandidates.erase(zines_[static_cast<size_t>(zine)].openKey);
  zines_.erase(zines_.begin() + zine);
  histories_.erase(histories_.begin() + zine);
  // Closing the current zine selects the first remaining one, or -1 if none is left. Closing an
  // earlier one shifts the index: with 2 current, closing 0 makes it 1.
  if (zine == current_) work.reset();
  if (zine == current_)
    current_ = zines_.empty() ? -1 : 0;
  else if (zine < current_)
    --current_;
}

void EditorState::moveZine(int from, int to) {
  if (from == to || !validIndex(from, zines_.size()) || !validIndex(to, zines_.size())) return;
  Zine moving = std::move(zines_[static_cast<size_t>(from)]);
  zines_.erase(zines_.begin() + from);
  zines_.insert(zines_.begin() + to, std::move(moving));
  // The history makes the same move as its zine; otherwise undo would restore one zine's state
  // into another.
  UndoHistory history = std::move(histories_[static_cast<size_t>(from)]);
  histories_.erase(histories_.begin() + from);
  histories_.insert(histories_.begin() + to, std::move(history));
  if (current_ == from)
    current_ = to;
  else if (from < current_ && to >= current_)
    --current_;
  else if (from > current_ && to <= current_)
    ++current_;
}

void EditorState::renameZine(const std::string& name) {
  Zine& z = cur();
  std::string n = trimmed(name);
  if (!n.empty() && n != z.name) z.name = n;
}

void EditorState::land(bool startPage) {
  // Only going to the start page records pending edits; leaving it just clears the flag.
  if (startPage) checkpoint();
  startPage_ = startPage;
}

UndoHistory::Recorded EditorState::checkpoint(const std::string& label) {
  Zine* z = currentZine();
  if (!z || z->sheets.empty()) return {};
  // Linked photos are brought into step before the state is recorded, so a step does not hold two
  // halves that disagree.
  model::syncSpans(*z, gestures::spanSizes(work));
  return histories_[static_cast<size_t>(current_)].checkpoint(*z, label);
}

// Gives one line per pair, joined by line breaks with none at the end. No pairs give an empty
// string.
std::string unlinkedMessage(const std::vector<std::array<int, 2>>& pairs) {
  std::string out;
  for (const auto& p : pairs) {
    if (!out.empty()) out += "\n";
    out += tx("Pages {0} and {1} are no longer side by side, so their photo now sits on each page apart.",
              {std::to_string(p[0]), std::to_string(p[1])});
  }
  return out;
}

std::set<int> EditorState::syncSpans() {
  Zine* z = currentZine();
  if (!z) return {};
  return model::syncSpans(*z, gestures::spanSizes(work));
}

bool EditorState::recoverSpans() {
  bool changed = false;
  for (size_t i = 0; i < zines_.size(); ++i) {
    Zine& z = zines_[i];
    auto waiting = spanCandidates.find(z.openKey);
    if (waiting == spanCandidates.end()) continue;
    // What the user did since the last step stays a step of its own.
    histories_[i].checkpoint(z);
    // Copied before the recovery, so that comparing snapshots afterwards shows whether this zine
    // really changed.
    std::string before = histories_[i].last();
    waiting->second = model::recoverSpans(z, waiting->second, gestures::spanSizes(work));
    if (histories_[i].snapshot(z) != before) {
      // A recovery goes into the history through rebase, not as a checkpoint with a label.
      histories_[i].rebase(z);
      changed = true;
    }
    // Candidates that could not be placed stay for the next call; the entry is dropped once none
    // are left.
    if (waiting->second.empty()) spanCandidates.erase(waiting);
  }
  return changed;
}

namespace {

template <typename Step>
std::optional<UndoHistory::Restored> restoreWith(EditorState& ed, Zine* z, Step step) {
  if (!z || z->sheets.empty()) return std::nullopt;
  std::optional<UndoHistory::Restored> r = step(*z);
  // The selection and any gesture may refer to frames or sheets that the restored state lacks.
  // When there was nothing to restore they are kept.
  if (r) ed.work.reset();
  return r;
}

}  // namespace

std::optional<UndoHistory::Restored> EditorState::undo() {
  Zine* z = currentZine();
  // The step runs only after restoreWith has found a zine, so the history is not indexed with -1.
  return restoreWith(*this, z, [&](Zine& zine) { return histories_[static_cast<size_t>(current_)].undo(zine); });
}

std::optional<UndoHistory::Restored> EditorState::redo() {
  Zine* z = currentZine();
  return restoreWith(*this, z, [&](Zine& zine) { return histories_[static_cast<size_t>(current_)].redo(zine); });
}

// A negative index means the current zine here too, but a bad one gives nullptr instead of
// throwing.
const UndoHistory* EditorState::history(int zine) const {
  int i = zine < 0 ? current_ : zine;
  return validIndex(i, histories_.size()) ? &histories_[static_cast<size_t>(i)] : nullptr;
}

// The caller passes the signature of what was written, so edits made since then still show as
// unsaved.
void EditorState::markSaved(int zine, const std::string& sig) {
  if (!validIndex(zine, zines_.size())) throw Error(tx("No such zine."));
  zines_[static_cast<size_t>(zine)].savedSig = sig;
}

void EditorState::setStoreId(int zine, const std::string& zid) {
  if (!validIndex(zine, zines_.size())) throw Error(tx("No such zine."));
  zines_[static_cast<size_t>(zine)].storeId = zid;
}

}  // namespace qf::editor
