/*
 * Keeps part of a photo inside its frame by shortening its offset from the centre and leaving zoom
 * and turn alone. The first overload solves one box; the second runs it for both pages a photo
 * spans and keeps the smaller correction. Offsets are fractions of the box, so its unit cancels
 * out.
 */
#include "engine/editor/gestures/protect_crop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/model/spans.h"

namespace qf::editor::gestures {

bool protectCrop(model::Frame& part, double w, double h, double nw, double nh) {
  if (part.id.empty() || part.split() || part.mo || w <= 0 || h <= 0) return false;
  if (nw <= 0 || nh <= 0) {
    nw = w;
    nh = h;
  }
  double s = std::max(w / nw, h / nh) * part.z;
  double u = nw * s / 2, v = nh * s / 2;
  double a = part.r * std::numbers::pi / 180;
  double c = std::cos(a), sn = std::sin(a);
  double C = std::fabs(c), D = std::fabs(sn);
  double g = gripShare * std::min(w, h);
  double X = w / 2 - g, Y = h / 2 - g;
  double x = part.x * w, y = part.y * h;
  // Separating axes of the two rectangles: the frame's two and the photo's two.
  double k =
      std::max({1.0, std::fabs(x) / (X + C * u + D * v), std::fabs(y) / (Y + D * u + C * v),
                std::fabs(x * c + y * sn) / (u + C * X + D * Y), std::fabs(y * c - x * sn) / (v + D * X + C * Y)});
  if (k <= 1) return false;
  // Dividing both offsets by the worst axis ratio leaves the photo just touching the inner
  // rectangle. With a 100 × 80 box, no turn, zoom 1 and x = 1, the limit is 37.2 + 50 = 87.2, so x
  // becomes 0.872.
  part.x = x / k / w;
  part.y = y / k / h;
  return true;
}

bool protectCrop(model::Zine& zine, model::Frame& part, double w, double h, double nw, double nh) {
  auto other = model::partnerOf(zine, part);
  if (!other) return protectCrop(part, w, h, nw, nh);
  const model::Frame& o = *other->frame;
  model::Frame own = part;
  protectCrop(own, w, h, nw, nh);
  // The photo as the other page shows it, tested against that frame.
  model::Frame mapped = o;
  model::followHalf(part, mapped);
  const model::Frame before = mapped;
  protectCrop(mapped, o.span->width, o.span->height, nw, nh);
  const model::Span& s = *part.span;
  const double ownMm = std::hypot((own.x - part.x) * s.width, (own.y - part.y) * s.height);
  const double otherMm = std::hypot((mapped.x - before.x) * o.span->width, (mapped.y - before.y) * o.span->height);
  const model::Frame was = part;
  // A page needing no correction measures 0 and wins.
  if (ownMm <= otherMm) {
    part.x = own.x;
    part.y = own.y;
  } else {
    model::followHalf(mapped, part);
  }
  return part.x != was.x || part.y != was.y;
}

}  // namespace qf::editor::gestures
