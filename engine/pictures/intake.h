#pragma once
// The decisions of taking files into a zine's Pictures, apart from reading
// and decoding them: which files go where, in which order, in which batches,
// and what the user is told or asked. The page carries them out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pictures/file_kind.h"

namespace qf::pictures {

// Ordinary pictures are decoded in runs of this many, `decodeAtOnce` at a time.
constexpr size_t runSize = 24;
constexpr size_t decodeAtOnce = 4;
// More pictures than this at once asks first.
constexpr size_t manyPictures = 150;

// One file given to intake.
struct IntakeFile {
  std::string name;
  std::string path;  // relative path inside a dropped or chosen folder; empty otherwise
  std::string type;  // media type, may be empty
  std::uint64_t size = 0;
};

// A photo already in the open zine's Pictures, as the already-there rule sees it.
struct HeldPhoto {
  std::string name;
  std::uint64_t size = 0;  // of its kept bytes
};

// The first half of taking files in: every index refers to the given list.
struct IntakeSort {
  std::vector<size_t> hidden;     // names starting with a dot
  std::vector<size_t> already;    // same name and size as a photo in Pictures
  std::string alreadyMessage;     // to show when `already` is not empty
  std::vector<size_t> projects;   // .zine and .json files to open, in the given order
  std::vector<size_t> pictures;   // by relative path, else name, in natural order
  std::vector<size_t> pdfs;       // in the given order
  size_t skipped = 0;             // anything else
  bool nothingLeft = false;       // nothing after the hidden and the already-there ones: stop
  bool onlyProjects = false;      // everything left is a project file
};

// True when a file found in a dropped folder is left out: some part of its
// relative path (the file or a folder above it) begins with a dot.
bool hiddenPath(std::string_view path);

// Sorts what was dropped or chosen; `held` is the open zine's Pictures (empty
// when no zine is open).
IntakeSort sortIntake(const std::vector<IntakeFile>& files, const std::vector<HeldPhoto>& held);

// What comes after the project files were opened.
enum class IntakeStep {
  stop,   // show `message` when it is not empty
  style,  // draw the PDFs' pages, then see styleStep
  ask,    // ask `question` with `button`; add when accepted
  add,    // add the PDFs, then the pictures
};
struct IntakeNext {
  IntakeStep step = IntakeStep::stop;
  std::string message;
  std::string question;
  std::string button;
};

// `zineOpen` after the project files were opened; `matchStyle` when Pictures
// is set to Match one style (setting `am` = "st").
IntakeNext intakeNext(const IntakeSort& sorted, bool zineOpen, bool matchStyle);

// With Match one style: true when the window opens with the `files` (pictures
// and drawn PDF pages); otherwise they are added as they are and
// `styleFewMessage` says so.
bool styleOpens(size_t files);
std::string styleFewMessage(size_t files);

// Said after adding when files were skipped; empty for none.
std::string skippedMessage(size_t skipped);
// "Could not read " + name + ": " + reason.
std::string couldNotRead(std::string_view name, std::string_view reason);

// How adding goes through its list: ordinary pictures in runs of at most
// `runSize`, every HEIF, TIFF and PDF file alone in its place, files of no
// accepted kind passed over.
struct AddRun {
  FileKind kind = FileKind::picture;
  std::vector<size_t> files;  // indices into the list given
};
std::vector<AddRun> addRuns(const std::vector<FileKind>& kinds);

// The busy sign while adding `total` files, `done` of them added.
std::string addingText(size_t done, size_t total);

}  // namespace qf::pictures
