#pragma once
// The settings that steer an export, read from the settings object with
// their defaults. The switches keep their historical readings: the outline
// and cut lines are on unless switched off (false or 0), fold lines only
// when exactly true.
#include <array>

#include <nlohmann/json.hpp>

namespace qf::output {

struct ExportSettings {
  double dpi = 200;
  bool mgOn = false;                       // fit to printer
  std::array<double, 4> mg{0, 0, 0, 0};    // top, right, bottom, left, mm
  double bl = 1.5;                         // bleed, mm
  bool gO = true, gC = true, gF = false;   // outline, cut lines, fold lines
  double gk = 0.35;                        // guide darkness
  double dbx = 0, dby = 0;                 // back sides moved across and down, mm
};

ExportSettings exportSettings(const nlohmann::json& settings);

// The grey of a guide for factor f: n = round(255 × (1 − min(1, gk × f))).
int guideGrey(double gk, double f);

}  // namespace qf::output
