/*
 * Turns a whole zine into JSON text and moves between such texts to undo and redo. `checkpoint`
 * takes a `snapshot`, compares it with `last_` and, when they differ, pushes the old text on
 * `undo_` and empties `redo_`. `undo` and `redo` checkpoint first, let `restore` rebuild the zine
 * from the last text of their stack, then move the texts across. A text names photos by id alone,
 * so `restore` relies on `photos_` and `sheets_`, which `snapshot` of the same history has filled.
 */
#include "engine/editor/undo.h"

#include <algorithm>

#include "engine/i18n/tx.h"
#include "engine/model/manifest.h"
#include "engine/model/split_frames.h"

namespace qf::editor {

using nlohmann::json;
using model::Sheet;
using model::Zine;

namespace {

void collect(const model::Frame& f, std::set<std::string>& out) {
  for (const model::Leaf& leaf : model::frLeaves(f))
    if (!leaf.part->id.empty()) out.insert(leaf.part->id);
}

// Gives a shared null for a missing member, so calls can be chained without checks. The result
// refers into `j`, which must outlive it.
const json& field(const json& j, const char* key) {
  static const json none;
  auto it = j.find(key);
  return it == j.end() ? none : *it;
}

// The sheet JSON stored for a key in a snapshot's `d`, or null.
const json& sheetFor(const json& snap, const std::string& key) {
  static const json none;
  for (const json& entry : field(snap, "d"))
    if (entry.at(0) == key) return entry.at(1);
  return none;
}

// One side's member across all sides of a sheet.
bool sidesDiffer(const json& a, const json& b, const char* key) {
  // A null sheet has no sides, and a side that one sheet lacks counts as null.
  const json& as = field(a, "sides");
  const json& bs = field(b, "sides");
  size_t n = std::max(as.size(), bs.size());
  for (size_t i = 0; i < n; ++i) {
    const json& x = i < as.size() ? field(as[i], key) : json();
    const json& y = i < bs.size() ? field(bs[i], key) : json();
    if (x != y) return true;
  }
  return false;
}

}  // namespace

std::set<std::string> usedPhotos(const Zine& zine) {
  std::set<std::string> out;
  for (const Sheet& s : zine.sheets)
    for (const model::SheetSide& side : s.sides)
      for (const model::Frame& f : side.frames) collect(f, out);
  return out;
}

UndoHistory::UndoHistory(Zine& zine) {
  // Keys belong to one history: a sheet keyed by an earlier one starts afresh.
  for (Sheet& s : zine.sheets) s.undoKey.clear();
  last_ = std::make_shared<const std::string>(snapshot(zine));
  used_ = usedPhotos(zine);
}

std::string UndoHistory::freshKey() { return "s" + std::to_string(nextKey_++); }

std::string UndoHistory::snapshot(Zine& zine) {
  std::set<std::string> seen;
  json d = json::array();
  for (Sheet& s : zine.sheets) {
    // A copied sheet carries its original's key; the copy needs its own.
    if (s.undoKey.empty() || !seen.insert(s.undoKey).second) {
      // Keys are settled in sheet order: of two sheets keyed s1, the first keeps s1 and the second
      // gets the next unused number.
      s.undoKey = freshKey();
      seen.insert(s.undoKey);
    }
    // Refreshed on each snapshot, even one that records no step, so a sheet deleted later comes
    // back with the state it last had here.
    sheets_[s.undoKey] = SheetRuntime{s.shownSide, s.addedAs};
    d.push_back(json::array({s.undoKey, model::sheetJson(s)}));
  }
  json b = json::array();
  for (const model::Photo& p : zine.bank) {
    auto& entry = photos_[p.id];
    // The text carries only the id, so a changed record makes no step by itself, and an older step
    // restores the newest record registered.
    if (!entry || !(*entry == p)) entry = std::make_shared<const model::Photo>(p);
    b.push_back(p.id);
  }
  json snap = {{"n", zine.name}, {"f", zine.fx}, {"b", std::move(b)}, {"d", std::move(d)}};
  return snap.dump();
}

void UndoHistory::label(const Text& snap, const std::string& name) {
  // Labels belong to the text a step arrives at; a text reached again under a new name is renamed
  // in place and keeps its age in the list.
  for (auto& entry : labels_)
    if (*entry.first == *snap) {
      entry.second = name;
      return;
    }
  labels_.emplace_back(snap, name);
  if (labels_.size() > maxLabels) labels_.erase(labels_.begin());
}

const std::string* UndoHistory::labelOf(const std::string& snap) const {
  for (const auto& entry : labels_)
    if (entry.first->size() == snap.size() && *entry.first == snap) return &entry.second;
  return nullptr;
}

UndoHistory::Recorded UndoHistory::checkpoint(Zine& zine, const std::string& name) {
  Recorded out;
  std::string now = snapshot(zine);
  if (now == *last_) return out;
  out.step = true;
  std::set<std::string> used = usedPhotos(zine);
  out.pictures = used != used_;
  used_ = std::move(used);
  undo_.push_back(last_);
  if (undo_.size() > maxSteps) undo_.erase(undo_.begin());
  last_ = std::make_shared<const std::string>(std::move(now));
  // The redo texts continue from a state this change has just left behind.
  redo_.clear();
  if (!name.empty()) label(last_, name);
  return out;
}

// The stacks stay as they are, so a change absorbed here goes with the step before it: undoing
// that step takes back both.
void UndoHistory::rebase(Zine& zine) {
  last_ = std::make_shared<const std::string>(snapshot(zine));
  used_ = usedPhotos(zine);
}

std::optional<UndoHistory::Restored> UndoHistory::undo(Zine& zine) {
  // Edits not yet recorded become a step here, and that step is the one undone.
  checkpoint(zine);
  if (undo_.empty()) return std::nullopt;
  Text leaving = last_;
  // Restoring comes before the stacks change: it reads the text still held by `undo_`, and if it
  // throws, the stacks stay as the checkpoint left them.
  Restored r = restore(zine, *undo_.back(), *leaving, true);
  redo_.push_back(leaving);
  // The stored text is taken instead of a new snapshot. The restored zine has to serialise to this
  // same text, or the next checkpoint would record a step and clear `redo_`.
  last_ = undo_.back();
  undo_.pop_back();
  used_ = usedPhotos(zine);
  return r;
}

std::optional<UndoHistory::Restored> UndoHistory::redo(Zine& zine) {
  // An unrecorded edit empties `redo_` here, so nothing is redone over it.
  checkpoint(zine);
  if (redo_.empty()) return std::nullopt;
  Text leaving = last_;
  Restored r = restore(zine, *redo_.back(), *leaving, false);
  undo_.push_back(leaving);
  if (undo_.size() > maxSteps) undo_.erase(undo_.begin());
  last_ = redo_.back();
  redo_.pop_back();
  used_ = usedPhotos(zine);
  return r;
}

UndoHistory::Restored UndoHistory::restore(Zine& zine, const std::string& toText, const std::string& fromText,
                                           bool undoing) {
  const json to = json::parse(toText);
  const json from = json::parse(fromText);

  // Read the sheets through the manifest reader, so a restored sheet is
  // exactly what opening the same JSON would give.
  json docs = json::array();
  // Kept parallel to `docs`: `keys[i]` names the sheet read from `docs[i]`.
  std::vector<std::string> keys;
  for (const json& entry : to.at("d")) {
    std::string key = entry.at(0).get<std::string>();
    if (!sheets_.count(key)) continue;
    keys.push_back(key);
    docs.push_back(entry.at(1));
  }
  std::vector<Sheet> sheets;
  if (!docs.empty()) {
    model::ReadOptions options;
    sheets = model::readManifest(json{{"qz", model::manifestVersion}, {"docs", docs}}, options).sheets;
  }
  std::string currentKey;
  int currentIndex = zine.sa;
  if (zine.sa >= 0 && static_cast<size_t>(zine.sa) < zine.sheets.size())
    currentKey = zine.sheets[static_cast<size_t>(zine.sa)].undoKey;
  for (size_t i = 0; i < sheets.size(); ++i) {
    Sheet& s = sheets[i];
    s.undoKey = keys[i];
    // The live sheet's runtime state when it is still here, else as registered.
    SheetRuntime rt = sheets_[keys[i]];
    for (const Sheet& live : zine.sheets)
      if (live.undoKey == keys[i]) rt = SheetRuntime{live.shownSide, live.addedAs};
    // With two sides a stored 3 becomes 1; with no sides the upper bound is held at 0.
    s.shownSide = std::clamp(rt.shownSide, 0, std::max(0, static_cast<int>(s.sides.size()) - 1));
    s.addedAs = rt.addedAs;
  }

  std::vector<model::Photo> bank;
  for (const json& id : field(to, "b")) {
    auto it = photos_.find(id.get<std::string>());
    if (it != photos_.end()) bank.push_back(*it->second);
  }

  // Nothing of the zine changes before everything above has been read.
  zine.name = field(to, "n").is_string() ? to["n"].get<std::string>() : zine.name;
  zine.fx = field(to, "f");
  zine.bank = std::move(bank);
  if (!sheets.empty()) zine.sheets = std::move(sheets);

  Restored r;
  int shown = -1;
  // Picks the first sheet that is new or changed in `to`. Lookup goes by key, so a mere reorder or
  // removal finds none, and the current sheet is kept if it remains.
  for (const json& entry : to.at("d")) {
    std::string key = entry.at(0).get<std::string>();
    if (sheetFor(from, key) == entry.at(1)) continue;
    for (size_t i = 0; i < zine.sheets.size(); ++i)
      if (zine.sheets[i].undoKey == key) shown = static_cast<int>(i);
    break;
  }
  if (shown < 0)
    for (size_t i = 0; i < zine.sheets.size(); ++i)
      if (!currentKey.empty() && zine.sheets[i].undoKey == currentKey) shown = static_cast<int>(i);
  // If the current sheet was the second of two and the restore removed it, index 1 becomes 0.
  if (shown < 0) shown = std::clamp(currentIndex, 0, static_cast<int>(zine.sheets.size()) - 1);
  r.sheet = shown;
  zine.sa = shown;

  const Sheet& s = zine.sheets[static_cast<size_t>(shown)];
  const json& before = sheetFor(from, s.undoKey);
  // A sheet absent from `from` has come back whole, so no side is singled out.
  if (!before.is_null()) {
    const json& after = sheetFor(to, s.undoKey);
    const json& bs = field(before, "sides");
    const json& as = field(after, "sides");
    for (size_t i = 0; i < s.sides.size(); ++i) {
      const json& x = i < bs.size() ? bs[i] : json();
      const json& y = i < as.size() ? as[i] : json();
      if (x != y) {
        r.side = static_cast<int>(i);
        zine.sheets[static_cast<size_t>(shown)].shownSide = static_cast<int>(i);
        break;
      }
    }
  }

  // Undo names the step being taken back (the one left); Redo the one arrived at.
  const std::string* named = labelOf(undoing ? fromText : toText);
  // `describe` wants the older state first, and on undo that is `to`.
  std::string name = named ? tx(*named) : (undoing ? describe(to, from) : describe(from, to));
  r.message = tx(undoing ? "Undone: " : "Redone: ") + name;
  return r;
}

// The first rule that fits wins, from the whole zine down to one sheet; further differences go
// unnamed.
std::string UndoHistory::describe(const json& a, const json& b) {
  const json& ad = field(a, "d");
  const json& bd = field(b, "d");
  if (bd.size() > ad.size()) return tx("add sheet");
  if (bd.size() < ad.size()) return tx("delete sheet");
  if (field(b, "b").size() > field(a, "b").size()) return tx("add photos");
  if (field(b, "b").size() < field(a, "b").size()) return tx("remove photos");
  if (field(a, "n") != field(b, "n")) return tx("rename zine");
  if (field(a, "f") != field(b, "f")) return tx("filters");
  // The count checks above leave both lists equally long, so `bd[i]` exists.
  for (size_t i = 0; i < ad.size(); ++i)
    if (ad[i].at(0) != bd[i].at(0)) return tx("sheet order");
  for (const json& entry : bd) {
    const json& now = entry.at(1);
    const json& was = sheetFor(a, entry.at(0).get<std::string>());
    if (now == was) continue;
    const json& nameNow = field(now, "name");
    std::string q = nameNow.is_string() ? nameNow.get<std::string>()
                    : field(was, "name").is_string() ? was["name"].get<std::string>()
                                                     : std::string();
    if (field(now, "p") != field(was, "p")) return tx("paper size");
    if (field(now, "name") != field(was, "name")) return tx("rename sheet");
    if (field(now, "fxs") != field(was, "fxs") || field(now, "fx") != field(was, "fx"))
      return tx("filters on “{0}”", {q});
    if (sidesDiffer(was, now, "texts")) return tx("text on “{0}”", {q});
    if (sidesDiffer(was, now, "ink")) return tx("markup on “{0}”", {q});
    // Texts and ink have been ruled out, so what else differs in the sides is named as photos, a
    // frame's position included.
    if (field(now, "sides") != field(was, "sides")) return tx("photos on “{0}”", {q});
    return tx("settings on “{0}”", {q});
  }
  return tx("change");
}

}  // namespace qf::editor
