/*
 * Checks one menu of two switched-on faces against four faces in use: listed, not listed, none and
 * unknown to the catalogue. Families are compared as whole arrays, so their order counts too.
 */
#include "engine/editor/panel/font_menu.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace qf::editor::panel {
namespace {

using nlohmann::json;

TEST(FontMenu, TheFaceInUseStaysListedAfterTheSwitchedOnOnes) {
  const struct {
    const char* what;
    std::string inUse;
    json families;
  } cases[] = {
      {"switched on", "Inter", {"Fraunces", "Inter"}},
      {"switched off since", "Lora", {"Fraunces", "Inter", "Lora"}},
      {"none yet", "", {"Fraunces", "Inter"}},
      {"not in the catalogue", "Mystery Sans", {"Fraunces", "Inter", "Mystery Sans"}},
  };
  for (const auto& c : cases) {
    json menu = fontMenu({"Fraunces", "Inter"}, c.inUse);
    json families = json::array();
    for (const json& entry : menu) families.push_back(entry["family"]);
    EXPECT_EQ(families, c.families) << c.what;
    // This label differs from the family, so it shows that the catalogue's label is used.
    EXPECT_EQ(menu[0]["label"], "Fraunces (interface)") << c.what;
  }
  EXPECT_EQ(faceLabel("Mystery Sans"), "Mystery Sans");
}

}  // namespace
}  // namespace qf::editor::panel
