#pragma once
// Numbers as the PDF writer puts them into a file: the shortest decimal that
// reads back as the same double, in plain notation (never an exponent), with
// a point whatever the locale says. 210 mm in points gives
// "595.2755905511812", Letter's width "612.0000000000001".
#include <string>

namespace qf::output {

// Values that are not finite, and negative zero, are written as "0".
std::string pdfNumber(double v);

// The same number rounded to exactly `decimals` digits after the point
// ("595.276" for 210 mm in points); not finite gives "0".
std::string pdfFixed(double v, int decimals);

}  // namespace qf::output
