/*
 * Turns paper names into millimetre sides and builds the names that are read back later. A name is
 * looked up in the fixed catalogue first, then parsed as a written size, and falls back to A4. In
 * the other direction, customPaper checks typed sides and hands them to writtenSize, which uses
 * the same separator the parser searches for. The remaining functions choose a default paper from
 * a language tag and keep the short list of recent custom names.
 */
#include "engine/model/papers.h"

#include <algorithm>
#include <cmath>

#include "engine/error.h"
#include "engine/model/decimal_text.h"
#include "engine/i18n/tx.h"

namespace qf::model {
namespace {

constexpr std::string_view times = " \xC3\x97 ";  // " × "

// Digits with at most one point, at least one digit. Read without strtod so
// that the user's locale can never turn "8.5" into 8.
std::optional<double> plainDecimal(std::string_view s) {
  // Fifteen characters hold at most 15 digits, which fit a long long and are still exact as a
  // double.
  if (s.empty() || s.size() > 15) return std::nullopt;
  long long digits = 0;
  int fraction = -1;  // digits after the point; -1 before it
  int count = 0;
  for (char c : s) {
    if (c == '.') {
      if (fraction >= 0) return std::nullopt;
      fraction = 0;
    } else if (c >= '0' && c <= '9') {
      digits = digits * 10 + (c - '0');
      ++count;
      if (fraction >= 0) ++fraction;
    } else {
      return std::nullopt;
    }
  }
  if (count == 0) return std::nullopt;
  double scale = 1;
  for (int i = 0; i < std::max(fraction, 0); ++i) scale *= 10;
  // Both operands are exact, so the single division is the only rounding: "8.5" gives 85 / 10,
  // ".5" gives 5 / 10 and "7." gives 7 / 1.
  return static_cast<double>(digits) / scale;
}

// Millimetres from inches carry the noise of 25.4 in binary; a micrometre
// grid keeps 8.5 in equal to Letter's 215.9 mm.
double tidy(double mm) { return std::round(mm * 1e6) / 1e6; }

}  // namespace

const std::vector<Paper>& papers() {
  // Built once and never changed, so the pointers findPaper hands out stay valid.
  static const std::vector<Paper> list = {
      {"A2", 420, 594},         {"A3", 297, 420},       {"A4", 210, 297},
      {"A5", 148, 210},         {"A6", 105, 148},       {"Letter", 215.9, 279.4},
      {"Legal", 215.9, 355.6},  {"Tabloid", 279.4, 431.8}, {"Half Letter", 139.7, 215.9},
  };
  return list;
}

// The match is exact and case-sensitive, so "a4" is not found; callers must handle null.
const Paper* findPaper(std::string_view name) {
  for (const Paper& p : papers())
    if (p.name == name) return &p;
  return nullptr;
}

// For "5.5 × 8.5 in" the separator splits off "5.5", then the first blank in "8.5 in" splits the
// number from the unit. Stray blanks make it fail, because they end up inside a number or the
// unit. The order of the sides is kept as written, and no range is checked.
std::optional<WrittenSize> parseWrittenSize(std::string_view name) {
  size_t x = name.find(times);
  if (x == std::string_view::npos) return std::nullopt;
  std::string_view first = name.substr(0, x);
  std::string_view rest = name.substr(x + times.size());
  size_t blank = rest.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  std::string_view second = rest.substr(0, blank);
  std::string_view unit = rest.substr(blank + 1);
  if (unit != "mm" && unit != "in") return std::nullopt;
  auto a = plainDecimal(first), b = plainDecimal(second);
  if (!a || !b) return std::nullopt;
  return WrittenSize{*a, *b, std::string(unit)};
}

PaperSides paperWH(std::string_view name) {
  if (const Paper* p = findPaper(name)) return {p->shortSide, p->longSide};
  if (auto w = parseWrittenSize(name)) {
    double k = w->unit == "in" ? mmPerInch : 1;
    // Sides are rounded before sorting, so 8.5 and 5.5 in come out as exactly 139.7 and 215.9 mm.
    double a = tidy(w->a * k), b = tidy(w->b * k);
    return {std::min(a, b), std::max(a, b)};
  }
  // Dereferenced without a null check, so the catalogue must always contain "A4".
  const Paper* a4 = findPaper("A4");
  return {a4->shortSide, a4->longSide};
}

SheetSize sheetSize(std::string_view paper, char orientation) {
  PaperSides s = paperWH(paper);
  // Any other character counts as portrait.
  if (orientation == 'l') return {s.longSide, s.shortSide};
  return {s.shortSide, s.longSide};
}

std::string writtenSize(double a, double b, std::string_view unit) {
  // Sorting makes 300 by 200 and 200 by 300 the same name, which lets withCustomPaper recognise a
  // repeat by comparing strings.
  std::string out = decimalText(std::min(a, b), 2);
  out += times;
  out += decimalText(std::max(a, b), 2);
  out += ' ';
  out += unit;
  return out;
}

std::string defaultPaper(std::string_view tag) {
  static const char* const regions[] = {"US", "CA", "MX", "PH", "CL", "CO", "VE", "PR",
                                        "GT", "CR", "PA", "DO", "SV", "NI", "HN"};
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
  auto wordChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  // Tries each separator that has two characters after it. In "en_US.UTF-8" the "US" is followed
  // by a dot and matches; in "en_US_POSIX" it is followed by an underscore, which counts as a word
  // character, so it does not.
  for (size_t i = 0; i + 2 < tag.size(); ++i) {
    if (tag[i] != '-' && tag[i] != '_') continue;
    // The region must be a whole word: "en-USA" names no region of ours.
    if (i + 3 < tag.size() && wordChar(tag[i + 3])) continue;
    char r0 = upper(tag[i + 1]), r1 = upper(tag[i + 2]);
    for (const char* r : regions)
      if (r[0] == r0 && r[1] == r1) return "Letter";
  }
  return "A4";
}

std::string customPaper(double w, double h, std::string_view unit) {
  if (unit != "mm" && unit != "in") throw Error(tx("Unknown unit: {0}", {unit}));
  double k = unit == "in" ? mmPerInch : 1;
  // What is checked is what gets written: the sides rounded as in the name.
  auto mm = [&](double v) { return std::round(v * 100) / 100 * k; };
  // The small slack absorbs binary noise at the two limits. The finite check also catches a huge
  // side that overflows when multiplied by 100.
  auto ok = [](double v) { return std::isfinite(v) && v >= 50 - 1e-9 && v <= 1000 + 1e-9; };
  if (!std::isfinite(w) || !std::isfinite(h) || !ok(mm(w)) || !ok(mm(h)))
    throw Error(tx("Each side must be between 50 and 1000 mm (2 to 39 in)."));
  return writtenSize(w, h, unit);
}

nlohmann::json withCustomPaper(const nlohmann::json& cps, const std::string& name) {
  nlohmann::json out = nlohmann::json::array();
  out.push_back(name);
  if (cps.is_array()) {
    for (const auto& e : cps) {
      // The chosen name is already in the list, so at most five old entries follow. Choosing a new
      // name with six stored drops the last one; choosing a stored name only moves it to the
      // front. A value that is not an array counts as an empty list.
      if (out.size() >= maxCustomPapers) break;
      if (e.is_string() && e.get<std::string>() == name) continue;
      out.push_back(e);
    }
  }
  return out;
}

}  // namespace qf::model
