#pragma once
// Auto fill: many photos into a zine's frames at once, in reading order
// (cover first, back last), adding sheets like the current one when asked.
#include <string>
#include <vector>

#include "engine/model/zine.h"

namespace qf::model {

// One place a photo can go: a part of a frame that holds no further split.
struct Slot {
  int z = 0, si = 0, i = 0;  // sheet, side, panel
  std::string path;          // the part; empty for an unsplit frame
  std::string l;             // the panel's label
  double r = 0;              // the label's rank
  bool operator==(const Slot&) const = default;
};

// `fillSlots`: a sheet's parts, every one or only the empty ones, by the
// label's rank, then side, panel and part path.
std::vector<Slot> fillSlots(const Sheet& sheet, int z, bool all);
std::vector<Slot> zineSlots(const Zine& zine, bool all);

// Photos in date order: oldest first, undated (0) after every dated one,
// equal dates in list order. Answers indices into `dates`.
std::vector<int> dateOrder(const std::vector<double>& dates);

inline constexpr int kMostNewSheets = 40;

struct FillPlan {
  std::vector<Slot> slots;  // on the existing sheets
  int cells = 0;            // pages of one sheet like the current one
  int newSheets = 0;
  int fit = 0;              // how many of the photos find a place
};

FillPlan fillPlan(const Zine& zine, int photos, bool all, bool addSheets);

// `fillDo`: appends `newSheets` sheets like the current one, then gives the
// slots of the whole zine the photos in order, each with the default crop,
// until either runs out. Texts stay. Answers the slots filled.
std::vector<Slot> fillZine(Zine& zine, const std::vector<std::string>& photos, bool all, int newSheets);

}  // namespace qf::model
