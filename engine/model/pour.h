#pragma once
// Pouring a zine into another fold: the pages worth keeping flow, in reading
// order, onto as many sheets of the new fold as they need.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/model/reading_order.h"
#include "engine/model/zine.h"

namespace qf::model {

// The reading order cut after the last page that holds anything (at least one page).
std::vector<Page> keptPages(const Zine& zine);
// Sheets the kept pages need in that fold and variant (at least one).
int sheetsFor(const Zine& zine, const std::string& fold, int vi);

// Pours the zine into a fold, variant and orientation: new sheets copy the
// old ones' settings (name, paper, spacing, corners, spine, look); the sheet
// at the old active index becomes active. `fresh` gives spine settings to a
// sheet of a spine fold whose old counterpart had none. The caller records
// the undo step and clears the editor's selection.
void reflowPages(Zine& zine, const std::string& fold, int vi, char orientation, const Spine& fresh);

// One entry of the "Change fold" menu.
struct FoldChoice {
  std::string fold;
  int vi = 0;
  std::string label;  // translated
};
// The folds switched on in the settings list `z` (and the current sheet's
// fold), in that order, one entry per variant.
std::vector<FoldChoice> foldChoices(const nlohmann::json& z, const Sheet& current);
// "All pages will flow in reading order. Sheets: {0} → {1}."
std::string changeFoldLine(const Zine& zine, const std::string& fold, int vi);
// False while every sheet already has that fold, variant and orientation.
bool canChangeFold(const Zine& zine, const std::string& fold, int vi, char orientation);

}  // namespace qf::model
