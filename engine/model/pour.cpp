/*
 * Moves a zine's pages onto sheets of another fold and supplies the data for the menu and dialog
 * that offer it. The reading order is cut after the last used page, the sheet count follows from
 * the cells each sheet offers, and the contents are then placed page by page on new sheets. The
 * dialog line and the pour both take their count from sheetsFor, so the number announced is the
 * number made.
 */
#include "engine/model/pour.h"

#include <algorithm>

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/papers.h"

namespace qf::model {

std::vector<Page> keptPages(const Zine& zine) {
  std::vector<Page> pages = zinePages(zine);
  size_t keep = 1;
  for (size_t k = 0; k < pages.size(); ++k)
    if (pageUsed(zine, pages[k])) keep = k + 1;
  // Empty pages before the last used one stay, so spacing inside the zine survives. The size test
  // also stops resize from adding a page when there are none at all.
  if (pages.size() > keep) pages.resize(keep);
  return pages;
}

namespace {

// A bad variant index is refused with the same message as an unknown fold.
const Variant& variantOf(const std::string& fold, int vi) {
  const Fold* f = findFold(fold);
  if (!f || vi < 0 || vi >= static_cast<int>(f->v.size())) throw Error(tx("unknown fold type ") + fold);
  return f->v[static_cast<size_t>(vi)];
}

int cellsPerSheet(const Variant& v) {
  size_t n = 0;
  for (const Side& s : v.s) n += s.cells.size();
  // The floor of one keeps sheetsFor from dividing by zero.
  return static_cast<int>(std::max<size_t>(1, n));
}

// Accepts a boolean or a number, so 1 and true both switch a fold on; a missing value or other
// type means off.
bool isOn(const nlohmann::json& entry) {
  auto on = entry.find("on");
  if (on == entry.end()) return false;
  if (on->is_boolean()) return on->get<bool>();
  if (on->is_number()) return on->get<double>() != 0;
  return false;
}

}  // namespace

int sheetsFor(const Zine& zine, const std::string& fold, int vi) {
  int per = cellsPerSheet(variantOf(fold, vi));
  int kept = static_cast<int>(keptPages(zine).size());
  // Division rounded up: 5 pages at 4 per sheet give (5 + 3) / 4 = 2.
  return std::max(1, (kept + per - 1) / per);
}

void reflowPages(Zine& zine, const std::string& fold, int vi, char orientation, const Spine& fresh) {
  if (zine.sheets.empty()) return;
  variantOf(fold, vi);  // refuses an unknown fold before anything changes
  std::vector<PageContent> contents;
  for (const Page& p : keptPages(zine)) contents.push_back(takePage(zine, p));
  const int count = sheetsFor(zine, fold, vi);

  Zine poured;
  for (int k = 0; k < count; ++k) {
    // Sheets beyond the old count take their settings from the last old one, but get a numbered
    // name. With one old sheet and two needed, the second copies the first and is called "Sheet
    // 2".
    const Sheet& old = zine.sheets[static_cast<size_t>(std::min<int>(k, static_cast<int>(zine.sheets.size()) - 1))];
    std::string name = k < static_cast<int>(zine.sheets.size()) ? old.name : tx("Sheet ") + std::to_string(k + 1);
    Sheet s = blankSheet(name, fold, vi, old.p, orientation, old.pad, old.rc);
    s.fxs = old.fxs;
    s.fx = old.fx;
    s.extra = old.extra;
    // Spine settings only live on sheets that have a spine strip.
    if (hasSpine(s)) s.spine = old.spine ? *old.spine : fresh;
    poured.sheets.push_back(std::move(s));
  }
  std::vector<Page> target = zinePages(poured);
  // The nth kept page lands on the nth page of the new reading order; target pages left over stay
  // blank.
  for (size_t n = 0; n < contents.size() && n < target.size(); ++n) putPage(poured, target[n], contents[n], false);

  // The old sheets are read until this point, so they are replaced only once everything has been
  // placed.
  zine.sheets = std::move(poured.sheets);
  // At least one sheet exists here, so the upper bound is never below zero. An active index of 1
  // becomes 0 when only one sheet remains.
  zine.sa = std::clamp(zine.sa, 0, static_cast<int>(zine.sheets.size()) - 1);
}

std::vector<FoldChoice> foldChoices(const nlohmann::json& z, const Sheet& current) {
  std::vector<std::string> ids;
  bool haveCurrent = false;
  if (z.is_array()) {
    for (const auto& e : z) {
      // The key must be checked first, because indexing a const JSON object with a missing key is
      // undefined.
      if (!e.is_object() || !e.contains("id") || !e["id"].is_string()) continue;
      std::string id = e["id"].get<std::string>();
      // The current fold keeps its place in the list even when switched off; if the list lacks it,
      // it is added at the end.
      if (!isOn(e) && id != current.f) continue;
      if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
      ids.push_back(id);
      haveCurrent = haveCurrent || id == current.f;
    }
  }
  if (!haveCurrent) ids.push_back(current.f);
  std::vector<FoldChoice> out;
  for (const std::string& id : ids) {
    const Fold* f = findFold(id);
    // Ids that match no known fold are skipped silently.
    if (!f) continue;
    for (size_t vi = 0; vi < f->v.size(); ++vi) {
      std::string label = tx(f->n);
      if (f->v.size() > 1) label += " · " + tx(f->v[vi].t);
      out.push_back({f->id, static_cast<int>(vi), label});
    }
  }
  return out;
}

std::string changeFoldLine(const Zine& zine, const std::string& fold, int vi) {
  std::string now = std::to_string(zine.sheets.size());
  std::string then = std::to_string(sheetsFor(zine, fold, vi));
  return tx("All pages will flow in reading order. Sheets: {0} → {1}.", {now, then});
}

bool canChangeFold(const Zine& zine, const std::string& fold, int vi, char orientation) {
  // One differing sheet is enough, so a mixed zine can still be changed. A zine without sheets
  // gives false.
  for (const Sheet& s : zine.sheets)
    if (s.f != fold || s.vi != vi || s.o != orientation) return true;
  return false;
}

}  // namespace qf::model
