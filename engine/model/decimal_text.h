#pragma once
// Numbers written for people and for the drawing lists: rounded to a fixed
// number of decimals (halves away from zero), with a point whatever the
// locale says, never with an exponent.
#include <string>

namespace qf::model {

enum class Zeros { drop, keep };

// `v` rounded to `decimals` places: "5.5" and "200" with trailing zeros
// dropped, "190.0" with them kept. Values that are not finite, and those
// that round to zero, are written without a sign.
void appendDecimal(std::string& out, double v, int decimals, Zeros zeros = Zeros::drop);
std::string decimalText(double v, int decimals, Zeros zeros = Zeros::drop);

}  // namespace qf::model
