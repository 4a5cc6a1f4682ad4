#pragma once
// One zine's undo history. A step is the whole zine as JSON text, so any tool's
// change is undoable without the tool writing its own inverse; steps are
// recorded at checkpoints and compared as plain strings.
//
// History refers to sheets and photos by key and id, never by position: a
// restore brings back the same photo records (so their pictures, held by the
// page under the same ids, still draw) and keeps each sheet's runtime state
// (its shown side, its "+ New sheet" mark).
//
// Snapshot texts are shared, immutable strings, so copying a history (the
// engine copies its state around every action) copies pointers only.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/model/zine.h"

namespace qf::editor {

class UndoHistory {
 public:
  static constexpr size_t maxSteps = 100;
  static constexpr size_t maxLabels = 300;

  // A history starting at the zine as it is now (its sheets get fresh keys).
  explicit UndoHistory(model::Zine& zine);

  struct Recorded {
    bool step = false;      // a new step was recorded
    bool pictures = false;  // the photos used in frames changed: rebuild Pictures
  };
  // Records a step when the zine differs from the last checkpoint. A label
  // names the new step; it is dropped when nothing changed.
  Recorded checkpoint(model::Zine& zine, const std::string& label = {});

  // Takes the zine as it is now as the last checkpoint without recording a
  // step: for what the program itself completes in a zine just opened.
  void rebase(model::Zine& zine);

  // What a restore did, for the editor to show.
  struct Restored {
    std::string message;  // "Undone: …" or "Redone: …", translated
    int sheet = 0;        // the sheet to make current
    std::optional<int> side;  // its side, when the change lies on one
  };
  // Each takes a checkpoint first; nothing when there is no step to take.
  std::optional<Restored> undo(model::Zine& zine);
  std::optional<Restored> redo(model::Zine& zine);

  size_t undoSize() const { return undo_.size(); }
  size_t redoSize() const { return redo_.size(); }
  const std::string& last() const { return *last_; }

  // The snapshot of the zine now: {n, f, b: photo ids, d: [[sheet key, sheet]]}.
  // Gives unkeyed sheets their keys and registers the current photos and sheets.
  std::string snapshot(model::Zine& zine);

  // What changed from snapshot a to b, as the step's name (translated).
  static std::string describe(const nlohmann::json& a, const nlohmann::json& b);

 private:
  using Text = std::shared_ptr<const std::string>;
  struct SheetRuntime {
    int shownSide = 0;
    std::optional<std::string> addedAs;
  };

  std::vector<Text> undo_, redo_;  // oldest first
  Text last_;
  std::vector<std::pair<Text, std::string>> labels_;  // oldest first
  std::map<std::string, std::shared_ptr<const model::Photo>> photos_;
  std::map<std::string, SheetRuntime> sheets_;
  std::set<std::string> used_;  // photo ids in frames at the last checkpoint
  long nextKey_ = 1;

  void label(const Text& snap, const std::string& name);
  const std::string* labelOf(const std::string& snap) const;
  std::string freshKey();
  Restored restore(model::Zine& zine, const std::string& to, const std::string& from, bool undoing);
};

// Every photo id placed in a frame of the zine.
std::set<std::string> usedPhotos(const model::Zine& zine);

}  // namespace qf::editor
