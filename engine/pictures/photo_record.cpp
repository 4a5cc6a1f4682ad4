/*
 * Builds photo records, works out preview and thumbnail sizes, and turns a record into its
 * manifest entry. A date of zero or less counts as unknown, and picDate settles that both for new
 * records and for entries.
 */
#include "engine/pictures/photo_record.h"

#include <algorithm>
#include <cmath>

namespace qf::pictures {

namespace {

// The floor of 1 keeps very thin pictures from losing a side: 10000 by 3 at 240/10000 gives a
// height of 0.072, which rounds to 0.
PixelSize scaled(int w, int h, double k) {
  return {std::max(1, static_cast<int>(std::lround(w * k))), std::max(1, static_cast<int>(std::lround(h * k)))};
}

}  // namespace

long long picDate(long long cameraDate, long long fileTime) {
  if (cameraDate > 0) return cameraDate;
  if (fileTime > 0) return fileTime;
  return 0;
}

PhotoRecord newPhotoRecord(std::string name, std::string type, std::uint64_t size, int w, int h,
                           long long cameraDate, long long fileTime, long long now, model::Random& rnd) {
  PhotoRecord r;
  r.id = model::uid(now, rnd);
  r.name = std::move(name);
  r.type = type.empty() ? "image/jpeg" : std::move(type);
  r.size = size;
  r.w = w;
  r.h = h;
  r.d0 = std::max(0LL, fileTime);
  r.d = picDate(cameraDate, fileTime);
  r.pvq = previewSize(w, h).has_value();
  return r;
}

std::optional<PixelSize> previewSize(int w, int h, int px) {
  int longer = std::max(w, h);
  if (w <= 0 || h <= 0 || longer <= previewAbove) return std::nullopt;
  return scaled(w, h, static_cast<double>(px) / longer);
}

std::optional<PixelSize> thumbSize(int w, int h) {
  if (w <= 0 || h <= 0) return std::nullopt;
  return scaled(w, h, std::min(1.0, static_cast<double>(thumbPx) / std::max(w, h)));
}

model::Photo bankEntry(const PhotoRecord& record) {
  model::Photo p;
  p.id = record.id;
  p.name = record.name;
  p.type = record.type.empty() ? "image/jpeg" : record.type;
  if (record.turl.rfind("data:image/", 0) == 0) p.t = record.turl;
  // Falls back to d0 when d is unset, and leaves p.d empty when both are, so an undated photo
  // carries no zero date.
  if (long long d = picDate(record.d, record.d0)) p.d = static_cast<double>(d);
  return p;
}

}  // namespace qf::pictures
