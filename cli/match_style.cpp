/*
 * Narrows a batch of photos to its largest group with a shared look. Files are read and decoded on
 * the pool, but their results are taken in index order by one callback that fills the batch and
 * writes the messages. The batch is then asked for its looks twice: once to learn the groups, and
 * once more with the largest selected, to get the choice within it. Batch indices equal positions
 * in the input throughout, which is what lets the result be returned as indices.
 */
#include "cli/match_style.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/error.h"
#include "engine/pictures/exif.h"
#include "engine/style/look_batch.h"
#include "native/files/read_file.h"
#include "native/files/system_reason.h"
#include "native/local_time.h"
#include "native/look_copy.h"
#include "native/threads/in_order.h"

namespace qf::cli {

namespace {

constexpr double kStrictness = 0.5;  // the settings' default
// The message for too few photos spells this number out, so change both together.
constexpr size_t kFewest = 3;
// As the window does; each file in flight holds its whole bytes and a
// reduced decode, so the count bounds the memory too.
constexpr size_t kAtOnce = 4;

// One file's small copy and camera time, or why it could not be compared.
struct Read {
  style::Rgba copy;
  double time = 0;
  // Empty means the copy and time are valid.
  std::string problem;
};

// Runs on a pool thread, so it writes no messages itself: a failure travels back in problem and is
// told in file order.
Read readOne(const std::filesystem::path& file) {
  Read r;
  std::vector<std::uint8_t> bytes;
  if (int err = files::readFile(file.string(), bytes)) {
    r.problem = files::systemReason(err);
    return r;
  }
  try {
    r.copy = native::lookCopy(bytes);
    r.time = static_cast<double>(pictures::exifDate(bytes, native::localTimeMs));
  } catch (const Error& e) {
    r.problem = e.what();
  }
  return r;
}

}  // namespace

std::vector<size_t> matchStyle(const std::vector<StyleCandidate>& files, native::ThreadPool& pool, std::ostream& out) {
  style::LookBatch batch;
  batch.begin(static_cast<int>(files.size()));
  size_t readable = 0;
  std::vector<size_t> all;
  // The task gets its own copy of the path and so does not depend on the caller's list.
  native::inOrder(
      files.size(), kAtOnce, [&](size_t i) { return pool.submit([file = files[i].file] { return readOne(file); }); },
      [&](size_t i, Read r) {
        // Recorded before the problem check, so unreadable files are in the list returned when too
        // few can be compared.
        all.push_back(i);
        if (!r.problem.empty()) {
          out << "Not compared " << files[i].name << ": " << r.problem << "\n";
          return;
        }
        batch.measure(static_cast<int>(i), r.copy.px, r.copy.w, r.copy.h, r.time);
        ++readable;
      });
  if (readable < kFewest) {
    out << "Need at least 3 readable photos to compare. Adding them as they are.\n";
    return all;
  }
  style::BatchLooks first = batch.looks(kStrictness, {}, 0, true, 0);
  if (first.groups.empty()) {
    out << "No shared look found: nothing added. These photos all look quite different.\n";
    return {};
  }
  int largest = 0;
  // The strict comparison keeps the earlier group on a tie: sizes 4, 6, 6 choose index 1.
  for (size_t g = 1; g < first.groups.size(); ++g)
    if (first.groups[g].group.members.size() > first.groups[size_t(largest)].group.members.size())
      largest = static_cast<int>(g);
  style::BatchLooks looks = batch.looks(kStrictness, {}, largest, true, 0);
  const style::NamedGroup& chosen = looks.groups[size_t(looks.group)];
  out << "Look: " << chosen.name << "\n";
  std::set<int> similar(looks.choice.similar.begin(), looks.choice.similar.end());
  std::set<int> keep(looks.choice.chosen.begin(), looks.choice.chosen.end());
  std::vector<size_t> kept;
  for (size_t i = 0; i < files.size(); ++i) {
    // Nothing was measured for this file, and its reason has already been printed.
    if (!batch.at(static_cast<int>(i))) continue;
    // Tested before similar, so a photo in both sets is kept.
    if (keep.count(static_cast<int>(i))) kept.push_back(i);
    else if (similar.count(static_cast<int>(i))) out << "Skipped " << files[i].name << ": similar shot\n";
    else out << "Skipped " << files[i].name << ": not this look\n";
  }
  return kept;
}

}  // namespace qf::cli
