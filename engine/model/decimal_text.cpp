#include "engine/model/decimal_text.h"

#include <cmath>
#include <cstdio>

namespace qf::model {

void appendDecimal(std::string& out, double v, int decimals, Zeros zeros) {
  long long unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  const double scaled = std::isfinite(v) ? std::round(v * static_cast<double>(unit)) : 0;
  // Past 2^53 units there are no decimals left to write; the whole number
  // goes out without an exponent ("%.0f" has no point for a locale to change).
  if (std::abs(scaled) >= 9007199254740992.0) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    out += buf;
    if (zeros == Zeros::keep && decimals > 0) out += "." + std::string(static_cast<size_t>(decimals), '0');
    return;
  }
  long long m = static_cast<long long>(scaled);
  if (m < 0) {
    out += '-';
    m = -m;
  }
  out += std::to_string(m / unit);
  long long frac = m % unit;
  if (decimals <= 0 || (frac == 0 && zeros == Zeros::drop)) return;
  std::string digits(static_cast<size_t>(decimals), '0');
  for (int i = decimals - 1; i >= 0; --i, frac /= 10) digits[static_cast<size_t>(i)] = char('0' + frac % 10);
  if (zeros == Zeros::drop) digits.erase(digits.find_last_not_of('0') + 1);
  out += '.';
  out += digits;
}

std::string decimalText(double v, int decimals, Zeros zeros) {
  std::string out;
  appendDecimal(out, v, decimals, zeros);
  return out;
}

}  // namespace qf::model
