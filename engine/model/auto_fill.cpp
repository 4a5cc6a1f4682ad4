/*
 * Spreads photos over a zine's frames. Each sheet's pages become a sorted list of frame parts, and
 * the sheets' lists are joined in sheet order. The plan counts these places and the sheets still
 * needed without changing the zine. The fill appends sheets first and then walks a list made by
 * the same function, so old and new sheets are treated alike.
 */
#include "engine/model/auto_fill.h"

#include <algorithm>
#include <numeric>

#include "engine/i18n/tx.h"
#include "engine/model/reading_order.h"
#include "engine/model/split_frames.h"

namespace qf::model {

std::vector<Slot> fillSlots(const Sheet& sheet, int z, bool all) {
  std::vector<Slot> out;
  for (const Page& p : sheetPages(sheet, z)) {
    const SheetSide& side = sheet.sides.at(static_cast<size_t>(p.si));
    // Keeps to panels that have a frame, so fillZine can index frames with a slot directly.
    if (p.i < 0 || p.i >= static_cast<int>(side.frames.size())) continue;
    for (const Leaf& leaf : frLeaves(side.frames[static_cast<size_t>(p.i)]))
      if (all || leaf.part->id.empty()) out.push_back({z, p.si, p.i, leaf.path, p.l, p.r});
  }
  std::stable_sort(out.begin(), out.end(), [](const Slot& a, const Slot& b) {
    if (a.r != b.r) return a.r < b.r;
    if (a.si != b.si) return a.si < b.si;
    if (a.i != b.i) return a.i < b.i;
    return a.path < b.path;
  });
  return out;
}

// Sorting stops at the sheet: the second sheet's cover comes after the first sheet's back.
std::vector<Slot> zineSlots(const Zine& zine, bool all) {
  std::vector<Slot> out;
  for (size_t z = 0; z < zine.sheets.size(); ++z) {
    std::vector<Slot> s = fillSlots(zine.sheets[z], static_cast<int>(z), all);
    out.insert(out.end(), s.begin(), s.end());
  }
  return out;
}

std::vector<int> dateOrder(const std::vector<double>& dates) {
  std::vector<int> order(dates.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    double da = dates[static_cast<size_t>(a)], db = dates[static_cast<size_t>(b)];
    if ((da > 0) != (db > 0)) return da > 0;
    // Two undated photos compare as equal, so the stable sort keeps their list order; zero,
    // negative numbers and NaN all count as undated.
    return da > 0 && da < db;
  });
  return order;
}

FillPlan fillPlan(const Zine& zine, int photos, bool all, bool addSheets) {
  FillPlan plan;
  plan.slots = zineSlots(zine, all);
  const Sheet& current = zine.sheets.at(static_cast<size_t>(std::clamp(zine.sa, 0, int(zine.sheets.size()) - 1)));
  plan.cells = static_cast<int>(sheetPages(current).size());
  const int slots = static_cast<int>(plan.slots.size());
  const int left = std::max(0, photos - slots);
  // Rounds up: 2 photos left over with 8 cells give (2 + 7) / 8 = 1 sheet, and none left give 7 /
  // 8 = 0. The test on cells also keeps the division from zero.
  if (addSheets && plan.cells > 0) plan.newSheets = std::min(kMostNewSheets, (left + plan.cells - 1) / plan.cells);
  plan.fit = std::min(photos, slots + plan.newSheets * plan.cells);
  return plan;
}

std::vector<Slot> fillZine(Zine& zine, const std::vector<std::string>& photos, bool all, int newSheets) {
  // A copy, not a reference, because push_back may move the sheets in memory.
  const Sheet like = zine.sheets.at(static_cast<size_t>(std::clamp(zine.sa, 0, int(zine.sheets.size()) - 1)));
  for (int k = 0; k < std::clamp(newSheets, 0, kMostNewSheets); ++k) {
    zine.sheets.push_back(emptyLike(like, tx("Sheet ") + std::to_string(zine.sheets.size() + 1)));
  }
  // The new sheets' every part is empty: the whole zine's slots in one walk.
  std::vector<Slot> slots = zineSlots(zine, all);
  std::vector<Slot> filled;
  for (size_t k = 0; k < slots.size() && k < photos.size(); ++k) {
    const Slot& s = slots[k];
    Frame& frame = zine.sheets[static_cast<size_t>(s.z)].sides[static_cast<size_t>(s.si)].frames[static_cast<size_t>(s.i)];
    Frame* part = frAt(frame, s.path);
    if (!part) continue;
    frClear(*part);
    part->id = photos[k];
    filled.push_back(s);
  }
  return filled;
}

}  // namespace qf::model
