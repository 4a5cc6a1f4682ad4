/*
 * Holds twelve film looks as fixed data and finds one by its id. Each look's settings are a JSON
 * object written as a brace list and passed through a helper that adds the "v" entry, so the rows
 * themselves do not carry it. The list is built on the first call and then kept unchanged for the
 * life of the program. The lookup walks that same list, so its result points straight into it and
 * must not be freed.
 */
#include "engine/looks/presets.h"

namespace qf::looks {

using nlohmann::json;

namespace {

// Takes the settings by value, so the added entry changes just this copy. Every row of the list
// goes through here, and a new one must too, since the header promises v 2 for every preset. A "v"
// written in a row would be overwritten.
json film(json p) {
  p["v"] = 2;
  return p;
}

}  // namespace

// The reference stays valid until the program ends, and so do pointers to the elements, as nothing
// can add to a const vector. Id, name and description are views of string literals; a row built
// from a temporary string would leave them dangling.
const std::vector<Preset>& presets() {
  // A local static is built once, even when several threads arrive together. nlohmann reads a
  // brace list as an object when every element is a pair starting with a string, and as an array
  // otherwise: {{"ct", 0.3}, {"sa", 0.35}} gives an object with two keys, while {0, 0.02, -0.04}
  // stays an array of three numbers. A setting left out of a row is absent from the JSON, not
  // zero.
  static const std::vector<Preset> all = {
      {"portra", "Kodak Portra 400",
       "The portrait film: soft contrast, warm natural skin, creamy highlights, quiet olive greens. Flattering on "
       "almost anything.",
       film({{"ex", 0.08}, {"tm", 0.06}, {"ct", -0.12}, {"cx", {0, 0.02, -0.04}}, {"bk", {0.03, 0.025, 0.03}},
             {"wh", {0.99, 0.97, 0.93}}, {"sa", -0.08},
             {"hx", {{140, -10, -0.25, 0}, {250, -6, -0.15, 0.02}, {60, 3, 0.06, 0.02}}}, {"ssc", "#2F6A5E"},
             {"ssa", 0.12}, {"hsc", "#FFC890"}, {"hsa", 0.35}, {"gr", 0.5}, {"gs", 1}, {"gc", 0.35}, {"vg", 0.1}})},
      {"gold", "Kodak Gold 200",
       "Sunny, golden and nostalgic: warm yellows and oranges, teal-leaning skies, visible grain. Summer holidays.",
       film({{"ex", 0.05}, {"tm", 0.18}, {"ct", 0.02}, {"sa", 0.05},
             {"hx", {{100, -4, 0.15, 0.02}, {55, -2, 0.1, 0}, {140, -15, -0.15, 0}, {250, -8, -0.1, 0}}},
             {"bk", {0.03, 0.02, 0}}, {"wh", {1, 0.97, 0.88}}, {"gr", 0.7}, {"gs", 1.1}, {"gc", 0.35}, {"vg", 0.12},
             {"ha", 0.08}})},
      {"ektar", "Kodak Ektar 100",
       "The most vivid colour negative: punchy contrast, bold reds, deep blue skies, very fine grain. Landscapes and "
       "travel.",
       film({{"ct", 0.18}, {"sa", 0.28}, {"hx", {{25, 0, 0.1, 0}, {250, 4, 0.1, -0.02}, {140, -4, 0.05, 0}}},
             {"dsh", 0.15}, {"dhl", 0.2}, {"gr", 0.25}, {"gs", 0.8}, {"gc", 0.3}})},
      {"superia", "Fuji Superia 400",
       "Everyday Fuji: cool and crisp, lush greens, a hint of green in the shadows. Street, nature and snapshots.",
       film({{"tm", -0.05}, {"tn", -0.06}, {"ct", 0.08}, {"sa", 0.08}, {"cx", {0, -0.03, 0.02}},
             {"hx", {{140, 6, 0.15, 0}, {25, -4, 0, 0}}}, {"bk", {0, 0.02, 0.02}}, {"ssc", "#2E6B6B"}, {"ssa", 0.35},
             {"gr", 0.7}, {"gs", 1.1}, {"gc", 0.4}})},
      {"pro400h", "Fuji Pro 400H",
       "Bright and airy: pastel colours, minty greens, soft cyan skies, gentle contrast. Weddings, portraits, "
       "light-filled rooms.",
       film({{"ex", 0.25}, {"ct", -0.2}, {"sa", -0.1}, {"tm", -0.02}, {"sh", 0.05},
             {"hx", {{140, 15, -0.15, 0.03}, {250, -10, -0.1, 0.03}, {55, 2, -0.05, 0.02}}},
             {"bk", {0.03, 0.04, 0.05}}, {"wh", {0.98, 0.99, 0.99}}, {"gr", 0.5}, {"gs", 1}, {"gc", 0.35}})},
      {"cinestill", "CineStill 800T",
       "Cinema film for night: cool teal shadows, warm glowing lights, heavy grain. City lights, neon and evenings.",
       film({{"tm", -0.45}, {"tn", -0.04}, {"ct", 0.08}, {"sa", 0.02}, {"hx", {{55, 0, 0.15, 0}, {25, 0, 0.12, 0}}},
             {"ssc", "#1F4F80"}, {"ssa", 0.8}, {"hsc", "#FFC070"}, {"hsa", 0.4}, {"ha", 0.9}, {"bl", 0.15},
             {"gr", 0.9}, {"gs", 1.25}, {"gc", 0.45}, {"vg", 0.1}})},
      {"kchrome", "Kodachrome 64",
       "Classic slide film: rich reds, deep blues, warm yellows and dense shadows. Travel, street and mid-century "
       "colour.",
       film({{"ct", 0.25}, {"tm", 0.05}, {"sa", 0.1},
             {"hx", {{25, 0, 0.18, -0.02}, {250, -4, 0.18, -0.04}, {100, -4, 0.05, 0}, {140, -8, -0.08, -0.02}}},
             {"dsh", 0.35}, {"gr", 0.35}, {"gs", 0.9}, {"gc", 0.3}, {"vg", 0.15}})},
      {"velvia", "Fujichrome Velvia 50", "Vivid slide film: saturated colour and strong contrast. Bold landscapes and nature.",
       film({{"ct", 0.3}, {"sa", 0.35}, {"hx", {{140, -4, 0.15, -0.02}, {250, -2, 0.15, -0.04}, {320, 0, 0.12, 0}}},
             {"dsh", 0.2}, {"gr", 0.15}, {"gs", 0.8}, {"gc", 0.3}, {"vg", 0.12}})},
      {"chrome", "Muted Chrome",
       "Documentary colour: low saturation, firm shadows, cool muted blues and brick reds. Street and everyday life.",
       film({{"ct", 0.15}, {"sa", -0.3}, {"hx", {{250, -4, -0.2, -0.02}, {25, -4, -0.05, -0.02}, {140, -10, -0.15, 0}}},
             {"ssc", "#2D4A6A"}, {"ssa", 0.33}, {"hsc", "#F2D2A0"}, {"hsa", 0.38}, {"gr", 0.35}, {"gs", 1},
             {"gc", 0.3}})},
      {"instant", "Instant Film",
       "Like an instant print: faded blacks, soft contrast, cyan shadows, warm pinkish highlights and dark corners.",
       film({{"ex", 0.1}, {"ct", -0.2}, {"sa", -0.18}, {"tm", 0.06}, {"bk", {0.06, 0.09, 0.1}},
             {"wh", {0.97, 0.94, 0.88}}, {"ssc", "#2F8080"}, {"ssa", 0.7}, {"hsc", "#FFB0A0"}, {"hsa", 0.45},
             {"bl", 0.15}, {"gr", 0.4}, {"gs", 1.5}, {"gc", 0.3}, {"vg", 0.35}})},
      {"trix", "Kodak Tri-X 400", "Gritty black and white: deep blacks, bright whites, strong grain. Street and reportage.",
       film({{"bw", 1}, {"ct", 0.35}, {"gr", 0.8}, {"gs", 1.2}, {"vg", 0.12}})},
      {"hp5", "Ilford HP5 Plus",
       "Soft black and white: wide range of greys, gentle contrast, fine grain. Portraits and quiet scenes.",
       film({{"bw", 1}, {"ex", 0.06}, {"ct", 0.06}, {"sh", 0.1}, {"bk", {0.02, 0.02, 0.02}}, {"gr", 0.8}, {"gs", 1.1}})},
  };
  return all;
}

// Compares the whole id, case included: "portra" is found, "Portra" gives null. Ids must stay
// distinct, since the first match wins.
const Preset* preset(std::string_view id) {
  // By reference, because the address of a loop copy would dangle once returned.
  for (const Preset& p : presets())
    if (p.id == id) return &p;
  return nullptr;
}

}  // namespace qf::looks
