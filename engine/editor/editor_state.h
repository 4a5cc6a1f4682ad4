#pragma once
// The editor's top-level state: the open zines (one tab each), the current
// zine, each zine's active sheet and each sheet's shown side, and whether the
// start page is shown over the open zines.
//
// The current side is the active sheet's own `shownSide`, so a sheet
// remembers its side when another becomes current without any bookkeeping.
// Every operation either does all it says or throws qf::Error having changed
// nothing (the engine also works on a copy).
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/editor/gestures/sheet_work.h"
#include "engine/editor/undo.h"
#include "engine/model/span_recovery.h"
#include "engine/model/uid.h"
#include "engine/model/zine.h"

namespace qf::editor {

// What `start` makes: the new-zine chooser's choices.
struct StartChoice {
  std::string fold;
  int vi = 0;
  std::string paper;
  char o = 'p';
  std::string name;  // empty: "Untitled zine", and the name opens for editing
  bool add = false;  // append a sheet to the current zine instead of a new zine
};

// What a new sheet takes from the settings.
struct NewSheetDefaults {
  double pad = 0;
  double rc = 0;
  std::string font;  // the first switched-on type face, for a spine's text
};

class EditorState {
 public:
  const std::vector<model::Zine>& zines() const { return zines_; }
  // Index of the current zine, or -1 when none is open.
  int current() const { return current_; }
  // The start page shows when asked for or when no zine is open.
  bool startPageShown() const { return startPage_ || zines_.empty(); }
  const model::Zine* currentZine() const;
  model::Zine* currentZine();
  // The current zine, its active sheet and that sheet's shown side, for work
  // that needs one: each throws "No zine is open." when none is.
  model::Zine& cur();
  const model::Zine& cur() const;
  model::Sheet& curSheet();
  const model::Sheet& curSheet() const;
  model::SheetSide& curSide();
  const model::SheetSide& curSide() const;
  // The active sheet of the current zine, or nullptr when no zine is open.
  model::Sheet* currentSheet();
  const model::Sheet* currentSheet() const;
  // The zine at `index`, or the current one for -1; throws when there is none.
  const model::Zine& zineAt(int index) const;
  int zineIndex(int index) const;  // -1 → current; checked
  // The open zine with this `openKey`, or none once its tab has closed.
  model::Zine* zineByKey(const std::string& key);

  // Answers true when the new zine has no name of its own, so its name should
  // open for editing at once.
  bool start(const StartChoice& choice, const NewSheetDefaults& defaults, model::Random& rnd);
  // A zine read from a manifest joins the open zines and becomes current.
  void open(model::Zine zine);
  // "+ New sheet": false (nothing done) when no zine is open.
  bool addSheet(const NewSheetDefaults& defaults, model::Random& rnd);
  // False when the question must be asked first (the sheet was changed and
  // the deletion is not yet confirmed).
  bool deleteSheet(int sheet, bool confirmed);
  // One undo step named "Move sheet"; nothing for equal or invalid indices.
  void moveSheet(int from, int to);
  void renameSheet(int sheet, const std::string& name);
  void activate(int sheet);
  void showSide(int sheet, int side);
  // Answers the number of sheets changed.
  size_t setPaper(const std::string& paper);
  // "Change fold": the current zine's pages poured in reading order into
  // `fold` as one undo step of that name (what was pending is closed first,
  // so undoing takes back the pouring alone); its first sheet's front shows.
  // Nothing when the pages cannot go there.
  // Photos across two pages whose pages no longer meet lose their link; the
  // message saying so goes into `unlinked`.
  std::optional<UndoHistory::Recorded> changeFold(const std::string& fold, int vi, char o,
                                                  const model::Spine& fresh, std::string* unlinked = nullptr);
  // Removes photos from the current zine's Pictures as one undo step, so that
  // undo brings back exactly the photos and their frames: the frames that use
  // them are emptied first. Answers the removed photos' names.
  std::vector<std::string> removePictures(const std::set<std::string>& ids);

  void switchZine(int zine);
  // A restored version takes the place of the zine at `zine`, which becomes
  // current: it keeps the zine's lasting id, source and tab key, starts a
  // fresh undo history and counts as never saved.
  void replaceZine(int zine, model::Zine restored);
  void closeZine(int zine);
  void moveZine(int from, int to);
  void renameZine(const std::string& name);
  void land(bool startPage);
  void markSaved(int zine, const std::string& sig);
  // The zine's lasting id in the store, given at its first save.
  void setStoreId(int zine, const std::string& zid);

  // Undo. Each open zine has its own history, made when it opens and dropped
  // when its tab closes. A checkpoint without a current zine does nothing.
  UndoHistory::Recorded checkpoint(const std::string& label = {});
  // Take a checkpoint, then restore; the restored sheet and side become
  // current and the editing marks are cleared. Nothing when there is no step.
  std::optional<UndoHistory::Restored> undo();
  std::optional<UndoHistory::Restored> redo();
  const UndoHistory* history(int zine = -1) const;

  // Photos across two pages: the halves of the current zine brought in line
  // (answers the sheets that changed), and the older zines' spreads still
  // waiting for their photo's size before they can be linked, by open key.
  std::set<int> syncSpans();
  std::map<std::string, std::vector<model::SpanCandidate>> spanCandidates;
  // Links what the waiting spreads of every open zine can now link, as part
  // of the zine as opened (no undo step). Answers whether any zine changed.
  bool recoverSpans();

  // What the pointer and keys are doing on the current sheet.
  gestures::SheetWork work;

  // A sheet added with "+ New sheet" and not changed since.
  static bool untouched(const model::Sheet& sheet);
  // The text a sheet is compared by for `untouched`.
  static std::string untouchedKey(const model::Sheet& sheet);

 private:
  std::vector<model::Zine> zines_;
  std::vector<UndoHistory> histories_;  // one per zine, in step with zines_
  int current_ = -1;
  bool startPage_ = false;
  long nextZineKey_ = 1;

  std::string freshZineKey();
  void sheetsRenumbered();
  model::Sheet& sheetAt(int sheet);
};

// What is said of photos across two pages whose pages no longer meet, by
// their page numbers; empty for none.
std::string unlinkedMessage(const std::vector<std::array<int, 2>>& pairs);

// Trimmed of blanks at both ends.
std::string trimmed(const std::string& text);

}  // namespace qf::editor
