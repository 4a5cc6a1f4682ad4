#include "engine/model/decimal_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace qf::model {
namespace {

TEST(DecimalText, RoundedWithAPointWhateverTheLocale) {
  // A locale with a decimal comma, where one is installed: the text must not follow it.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  struct Case {
    double v;
    int decimals;
    Zeros zeros;
    const char* text;
  } cases[] = {
      {5.5, 2, Zeros::drop, "5.5"},
      {200, 2, Zeros::drop, "200"},
      {190, 1, Zeros::keep, "190.0"},
      {292.84, 1, Zeros::keep, "292.8"},
      {0.125, 2, Zeros::drop, "0.13"},  // halves away from zero
      {-0.125, 2, Zeros::drop, "-0.13"},
      {-0.004, 2, Zeros::keep, "0.00"},  // no sign on what rounds to zero
      {98.6, 0, Zeros::keep, "99"},
      {1.0005, 3, Zeros::drop, "1.001"},
      {1e20, 3, Zeros::drop, "100000000000000000000"},
      {std::numeric_limits<double>::infinity(), 2, Zeros::drop, "0"},
      {std::nan(""), 1, Zeros::keep, "0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(decimalText(c.v, c.decimals, c.zeros), c.text) << c.v;
  std::setlocale(LC_NUMERIC, before.c_str());
}

}  // namespace
}  // namespace qf::model
