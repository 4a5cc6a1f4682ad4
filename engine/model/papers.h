#pragma once
// Paper sizes: the catalogue, written custom sizes, and the default paper.
// Every length here is in millimetres.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::model {

struct Paper {
  std::string name;
  double shortSide, longSide;
};

// The two sides of a paper, short side first.
struct PaperSides {
  double shortSide, longSide;
};

// A sheet's width and height.
struct SheetSize {
  double w, h;
};

// PAPERS, in menu order.
const std::vector<Paper>& papers();
const Paper* findPaper(std::string_view name);

// A catalogue key or a written custom size ("200 × 300 mm", "5.5 × 8.5 in");
// anything else gives A4, so an unknown paper never fails.
PaperSides paperWH(std::string_view name);
// The custom form parsed, or nothing when the name is not written that way.
struct WrittenSize {
  double a, b;       // as written, in the unit
  std::string unit;  // "mm" or "in"
};
std::optional<WrittenSize> parseWrittenSize(std::string_view name);

// Portrait: width = short side; landscape ('l'): swapped.
SheetSize sheetSize(std::string_view paper, char orientation);

// "a × b unit", smaller number first, each rounded to 2 decimals with
// trailing zeros dropped. Never follows the locale.
std::string writtenSize(double a, double b, std::string_view unit);

// Letter where the language tag names a Letter region, otherwise A4.
std::string defaultPaper(std::string_view langTag);

// Checks a custom size typed in the paper menu and answers its written name;
// throws qf::Error with the user-facing message when a side is out of range.
std::string customPaper(double w, double h, std::string_view unit);

// The custom-size list `cps` after choosing `name`: first, no duplicates, at most 6.
nlohmann::json withCustomPaper(const nlohmann::json& cps, const std::string& name);

constexpr double mmPerInch = 25.4;
constexpr size_t maxCustomPapers = 6;

}  // namespace qf::model
