#pragma once
// The twelve film looks offered to everyone, in the order the Filters window
// shows them. Names and descriptions are English; they go through Tx when
// shown.
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::looks {

struct Preset {
  std::string_view id;
  std::string_view name;
  std::string_view description;
  nlohmann::json p;  // every preset is a film look (v 2)
};
const std::vector<Preset>& presets();
const Preset* preset(std::string_view id);

}  // namespace qf::looks
