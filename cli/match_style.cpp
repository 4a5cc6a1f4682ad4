#include "cli/match_style.h"

#include <algorithm>
#include <set>

#include "engine/error.h"
#include "engine/pictures/exif.h"
#include "engine/style/look_batch.h"
#include "native/files/read_file.h"
#include "native/files/system_reason.h"
#include "native/local_time.h"
#include "native/look_copy.h"

namespace qf::cli {

namespace {

constexpr double kStrictness = 0.5;  // the settings' default
constexpr size_t kFewest = 3;

}  // namespace

std::vector<size_t> matchStyle(const std::vector<StyleCandidate>& files, std::ostream& out) {
  style::LookBatch batch;
  batch.begin(static_cast<int>(files.size()));
  size_t readable = 0;
  std::vector<size_t> all;
  for (size_t i = 0; i < files.size(); ++i) {
    all.push_back(i);
    std::vector<std::uint8_t> bytes;
    if (int err = files::readFile(files[i].file.string(), bytes)) {
      out << "Not compared " << files[i].name << ": " << files::systemReason(err) << "\n";
      continue;
    }
    try {
      style::Rgba copy = native::lookCopy(bytes);
      double time = static_cast<double>(pictures::exifDate(bytes, native::localTimeMs));
      batch.measure(static_cast<int>(i), copy.px, copy.w, copy.h, time);
      ++readable;
    } catch (const Error& e) {
      out << "Not compared " << files[i].name << ": " << e.what() << "\n";
    }
  }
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
    if (!batch.at(static_cast<int>(i))) continue;
    if (keep.count(static_cast<int>(i))) kept.push_back(i);
    else if (similar.count(static_cast<int>(i))) out << "Skipped " << files[i].name << ": similar shot\n";
    else out << "Skipped " << files[i].name << ": not this look\n";
  }
  return kept;
}

}  // namespace qf::cli
