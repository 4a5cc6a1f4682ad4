#pragma once
// A look's parameters: the editor's sliders with their ranges, the neutral
// defaults every entry is opened over, the checks a look from outside must
// pass, and the parsed form the colour models read at every grid point.
#include <array>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::looks {

enum class ParamKind { Number, Switch, Colour };

// One slider (or switch, or colour well) of the look editor.
struct ParamRange {
  std::string_view key;
  std::string_view label;  // English, through Tx when shown
  std::string_view group;  // "Light", "Colour", "Split tone", "Texture"
  ParamKind kind;
  double min, max, step, neutral;
  bool filmOnly;  // only film looks have it
};
const std::vector<ParamRange>& paramRanges();
const ParamRange* paramRange(std::string_view key);

// The split-tone colours when a look names none.
inline constexpr std::string_view kShadowTone = "#2F6A5E";
inline constexpr std::string_view kHighlightTone = "#FFD9A8";

// Every slider key at its neutral value: what an entry is opened over.
nlohmann::json lookDefaults();

// Throws qf::Error naming the first key whose value is of the wrong kind or
// outside its range; keys it does not know are left alone.
void checkParams(const nlohmann::json& p);

// The parameters as numbers, missing ones neutral.
struct LookParams {
  bool film = false;  // v 2
  double ex = 0, ct = 0, hl = 0, sh = 0, fd = 0, wp = 1, tm = 0, tn = 0, sa = 0, vb = 0;
  bool bw = false;
  std::array<double, 3> ssc{}, hsc{};  // 0 … 1
  bool hasSsc = false, hasHsc = false;
  double ssa = 0, hsa = 0;
  // The tone colours' directions in OKLab's colour plane (length 1, or 0 for a grey).
  std::array<double, 2> ssDir{}, hsDir{};
  double gr = 0, gs = 1, gc = 0.35, ha = 0, bl = 0, vg = 0;
  bool hasGc = false;
  bool hasMx = false;
  std::array<double, 9> mx{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<std::array<double, 4>> hx;
  bool hasCurves = false;  // any of bk, md, wh
  std::array<double, 3> bk{0, 0, 0}, md{0, 0, 0}, wh{1, 1, 1}, cx{0, 0, 0};
  double dsh = 0.25, dhl = 0.35;
  // Worked out once for the film model: each channel's exposure and white
  // balance gain, and its tone curve's exponent.
  std::array<double, 3> gain{1, 1, 1}, curve{1, 1, 1};
};
LookParams readParams(const nlohmann::json& p);

// "#RRGGBB" as 0 … 1 per channel; `fallback` when it is not such a text.
std::array<double, 3> hexColour(const nlohmann::json& v, std::string_view fallback);

}  // namespace qf::looks
