/*
 * Compares a picture's pixel count with a limit in megapixels and throws a translated error when
 * the count is greater; a count equal to the limit passes.
 */
#include "engine/pictures/picture_limit.h"

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/decimal_text.h"

namespace qf::pictures {

void checkPictureSize(std::uint64_t w, std::uint64_t h, double megapixels) {
  // Multiplied as doubles: as 64-bit integers a huge declared width and height could wrap around
  // to a small product.
  const double pixels = static_cast<double>(w) * static_cast<double>(h);
  if (pixels <= megapixels * 1e6) return;
  throw Error(tx("the picture is {0} × {1} pixels ({2} megapixels), more than the {3} megapixels allowed",
            {std::to_string(w), std::to_string(h), model::decimalText(pixels / 1e6, 1), model::decimalText(megapixels, 1)}));
}

}  // namespace qf::pictures
