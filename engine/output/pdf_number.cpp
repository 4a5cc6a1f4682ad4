#include "engine/output/pdf_number.h"

#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace qf::output {

namespace {

// Streams imbued with the classic locale: printf and strtod follow
// LC_NUMERIC, which GTK start-up may have set to a comma locale.
class Digits {
 public:
  Digits() {
    out_.imbue(std::locale::classic());
    in_.imbue(std::locale::classic());
    out_ << std::scientific;
  }
  std::string fixed(double v, int decimals) {
    out_.str(std::string());
    out_ << std::fixed;
    out_.precision(decimals);
    out_ << v;
    out_ << std::scientific;
    return out_.str();
  }
  // v in scientific notation with `precision` digits after the point.
  std::string scientific(double v, int precision) {
    out_.str(std::string());
    out_.precision(precision);
    out_ << v;
    return out_.str();
  }
  double readBack(const std::string& s) {
    in_.clear();
    in_.str(s);
    double v = 0;
    in_ >> v;
    return v;
  }

 private:
  std::ostringstream out_;
  std::istringstream in_;
};

}  // namespace

std::string pdfNumber(double v) {
  if (!std::isfinite(v) || v == 0) return "0";
  // Counting up rather than bisecting: next to a power of two the rounding
  // interval is lopsided, and a longer decimal can fall outside it where a
  // shorter one did not.
  Digits d;
  std::string sci;
  for (int p = 0; p <= 16; ++p) {  // 17 significant digits always read back
    sci = d.scientific(v, p);
    if (d.readBack(sci) == v) break;
  }
  // sci is "[-]d[.ddd]e±xx": gather the digits and the exponent, then lay
  // them out in plain notation.
  const bool negative = sci[0] == '-';
  const size_t e = sci.find('e');
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (sci[i] >= '0' && sci[i] <= '9') digits += sci[i];
  const int exponent = std::atoi(sci.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits;
      out.append(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole);
      out += '.';
      out += digits.substr(whole);
    }
  }
  return out;
}

std::string pdfFixed(double v, int decimals) {
  if (!std::isfinite(v)) return "0";
  return Digits().fixed(v, decimals);
}

}  // namespace qf::output
