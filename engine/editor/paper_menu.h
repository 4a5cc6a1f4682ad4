#pragma once
// The paper menu shared by the chooser, the side panel and Settings: its
// groups of entries and where the custom-size fields start.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::editor {

struct PaperMenuItem {
  std::string name;   // the paper name passed on when chosen
  std::string label;  // what the entry shows
};

struct PaperMenuGroup {
  std::string label;
  std::vector<PaperMenuItem> items;
};

struct PaperMenu {
  std::vector<PaperMenuGroup> groups;  // empty groups left out
  std::string customLabel;             // the last entry, "Custom size…"
  std::string unit;                    // the custom fields' starting unit, "mm" or "in"
  double w = 0, h = 0;                 // their starting values: short and long side in that unit
};

// cps: the settings' custom sizes; defaultPaper: the language's default paper.
PaperMenu paperMenu(std::string_view current, const nlohmann::json& cps, std::string_view defaultPaper);

nlohmann::json toJson(const PaperMenu& menu);

}  // namespace qf::editor
