#pragma once
// The rules behind the side panel's Page and Spine sections: the ranges of
// their sliders and how a value the page sends lands on the sheet. Values
// out of range are brought into range rather than refused, as a typed
// number is; values of the wrong kind are refused and change nothing.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/error.h"
#include "engine/model/zine.h"

namespace qf::editor::panel {

struct SliderRange {
  double min = 0, max = 0, step = 1;
};

// The sheet's photo spacing and corner radius, millimetres.
inline constexpr SliderRange padRange{0, 20, 0.5};
inline constexpr SliderRange cornersRange{0, 20, 0.5};

double clampTo(double v, const SliderRange& range);
// {min, max, step}, as the page's slider rows take them.
nlohmann::json rangeJson(const SliderRange& range);

void setPad(model::Sheet& sheet, double mm);
void setCorners(model::Sheet& sheet, double mm);

// What kind of value a spine setting holds.
enum class SpineKind { Number, Flag, Colour, Choice, Text, Font, Weight };

struct SpineField {
  const char* key;
  SpineKind kind;
  SliderRange range;                 // Number only
  std::vector<std::string> choices;  // Choice only
};

// Every spine setting, in the order the section shows them.
const std::vector<SpineField>& spineFields();
const SpineField* findSpineField(std::string_view key);

// The five weights the menus offer.
const std::vector<int>& fontWeights();

// Checks every section's fields share: a #RRGGBB colour, a weight of
// fontWeights() (else qf::Error naming `key`), and the refusal itself.
bool isColour(std::string_view s);
int weightValue(const nlohmann::json& value, std::string_view key);
Error badValue(std::string_view key);

// Sets one spine setting. Numbers are clamped to their range; a colour must
// be #RRGGBB, a choice one of its choices, a face one that ships, a weight
// one of fontWeights(). Throws qf::Error, leaving `spine` alone, otherwise.
void setSpineField(model::Spine& spine, std::string_view key, const nlohmann::json& value);

// The ranges of the number settings, by key: {min, max, step}.
nlohmann::json spineRanges();

}  // namespace qf::editor::panel
