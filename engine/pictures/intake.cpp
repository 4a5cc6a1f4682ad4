/*
 * Splits a batch of files into groups, picks the step that follows and words the messages.
 * sortIntake runs first and intakeNext reads its result; addRuns works separately, on a list of
 * kinds. Files are passed around as indices into the caller's list, so that list must keep its
 * order while the indices are in use.
 */
#include "engine/pictures/intake.h"

#include <algorithm>

#include "engine/i18n/tx.h"
#include "engine/pictures/natural_order.h"

namespace qf::pictures {

namespace {

std::string count(size_t n) { return std::to_string(n); }

}  // namespace

// Walks the parts between slashes. The end > start test keeps an empty part, as in an empty path
// or after a final slash, from being read at its first character.
bool hiddenPath(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start && path[start] == '.') return true;
    start = end + 1;
  }
  return false;
}

IntakeSort sortIntake(const std::vector<IntakeFile>& files, const std::vector<HeldPhoto>& held) {
  IntakeSort out;
  std::vector<size_t> left;
  for (size_t i = 0; i < files.size(); ++i) {
    const auto& f = files[i];
    if (!f.name.empty() && f.name[0] == '.') {
      out.hidden.push_back(i);
      continue;
    }
    // Name and size must both match exactly, and only against held photos: two equal files within
    // the same batch both stay.
    bool there = std::any_of(held.begin(), held.end(),
                             [&](const HeldPhoto& p) { return p.name == f.name && p.size == f.size; });
    (there ? out.already : left).push_back(i);
  }
  if (out.already.size() == 1) out.alreadyMessage = tx("1 photo is already in Pictures, skipped");
  if (out.already.size() > 1) out.alreadyMessage = tx("{0} photos are already in Pictures, skipped", {count(out.already.size())});
  // Set before the split by kind, so files later skipped still count as left: two .txt files give
  // false here and lead intakeNext to "No photos found there".
  out.nothingLeft = left.empty();

  for (size_t i : left) {
    const auto& f = files[i];
    if (endsWithNoCase(f.name, ".zine") || endsWithNoCase(f.name, ".json")) {
      out.projects.push_back(i);
    } else if (isPictureName(f.name) || f.type.substr(0, 6) == "image/") {
      out.pictures.push_back(i);
    } else if (endsWithNoCase(f.name, ".pdf")) {
      out.pdfs.push_back(i);
    } else {
      ++out.skipped;
    }
  }
  out.onlyProjects = !left.empty() && out.projects.size() == left.size();
  // Returns a reference into `files`, so comparing copies no text.
  auto key = [&](size_t i) -> const std::string& { return files[i].path.empty() ? files[i].name : files[i].path; };
  std::stable_sort(out.pictures.begin(), out.pictures.end(),
                   [&](size_t a, size_t b) { return naturalLess(key(a), key(b)); });
  return out;
}

IntakeNext intakeNext(const IntakeSort& sorted, bool zineOpen, bool matchStyle) {
  IntakeNext next;
  if (sorted.nothingLeft) return next;
  if (!zineOpen || (sorted.pictures.empty() && sorted.pdfs.empty())) {
    if (!sorted.onlyProjects) next.message = zineOpen ? tx("No photos found there") : tx("Start or open a zine first");
    return next;
  }
  // Style matching comes before the question about large numbers, so 151 pictures go there
  // unasked. One PDF is enough because styleOpens counts its pages only once they are drawn; the 3
  // is the same threshold as in styleOpens and has to change with it.
  if (matchStyle && (!sorted.pdfs.empty() || sorted.pictures.size() >= 3)) {
    next.step = IntakeStep::style;
    return next;
  }
  if (sorted.pictures.size() > manyPictures) {
    next.step = IntakeStep::ask;
    next.question = tx(
        "Add all {0} photos to Pictures?\n\nThat many can make Quirefold slow. Tip: switch Pictures to “Match one "
        "style” to add only the photos that share one look.",
        {count(sorted.pictures.size())});
    next.button = tx("Add all");
    return next;
  }
  next.step = IntakeStep::add;
  return next;
}

bool styleOpens(size_t files) { return files >= 3; }

std::string styleFewMessage(size_t files) {
  return files == 1 ? tx("Need at least 3 photos to compare, so it was added as it is.")
                    : tx("Need at least 3 photos to compare, so they were added as they are.");
}

std::string skippedMessage(size_t skipped) {
  if (skipped == 0) return {};
  if (skipped == 1) return tx("1 file was skipped (not photos)");
  return tx("{0} files were skipped (not photos)", {count(skipped)});
}

std::string couldNotRead(std::string_view name, std::string_view reason) {
  return tx("Could not read ") + std::string(name) + ": " + std::string(reason);
}

// A HEIF, TIFF or PDF closes the open run, so later pictures start a new one and the runs keep the
// list's order. While `open` is false a run is pushed before back() is used, so back() never meets
// an empty list. 26 pictures give runs of 24 and 2.
std::vector<AddRun> addRuns(const std::vector<FileKind>& kinds) {
  std::vector<AddRun> runs;
  bool open = false;  // the last run is ordinary pictures with room left
  for (size_t i = 0; i < kinds.size(); ++i) {
    switch (kinds[i]) {
      case FileKind::picture:
        if (!open) runs.push_back({FileKind::picture, {}});
        runs.back().files.push_back(i);
        open = runs.back().files.size() < runSize;
        break;
      case FileKind::heif:
      case FileKind::tiff:
      case FileKind::pdf:
        runs.push_back({kinds[i], {i}});
        open = false;
        break;
      case FileKind::project:
      case FileKind::other:
        break;  // passed over; a run of pictures goes on across it
    }
  }
  return runs;
}

std::string addingText(size_t done, size_t total) {
  if (total == 1) return tx("Adding 1 photo…");
  return tx("Adding photos… {0} of {1}", {count(done), count(total)});
}

}  // namespace qf::pictures
