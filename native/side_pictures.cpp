/*
 * Finds which photos a side draws, at what scale and in which part, then decodes them on a pool
 * and shares them between sides. The answers of pictureNeeds(), one per side, go to the
 * constructor, which counts the uses of each picture. A side then passes once through start(),
 * source() and finish(); finishing twice would count its uses down twice. The mutex guards only
 * the failures, so start() and finish() must not run at the same time.
 */
#include "native/side_pictures.h"

#include <cmath>

#include "engine/error.h"
#include "engine/pictures/decode_scale.h"

namespace qf::native {

PictureNeeds pictureNeeds(const draw::ImageTable& images, const std::function<void(CairoPainter&)>& draw) {
  PictureNeeds needs;
  // Unbounded, so that the clip alone tells what of a picture is shown.
  Surface nowhere(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
  cairo_t* cr = cairo_create(nowhere.get());
  {
    // Without fonts texts are left out: they ask for no pictures.
    CairoPainter p(cr, nullptr);
    p.setPictureSeen([&](const draw::ImageRef& ref, double spanW, double spanH, const PictureRegion& shown) {
      auto it = images.find(ref.id);
      if (it == images.end()) return;
      const draw::PictureSize full = it->second.full;
      const int eighths = pictures::decodeEighths(pictures::neededScale(spanW, spanH, full.w, full.h));
      // Drawn at under half its decoded size, a picture is drawn from halved
      // copies, which are made of it whole.
      const double k = std::max(spanW / (full.w * eighths / 8), spanH / (full.h * eighths / 8));
      // A photo 1000 wide decoded at one eighth is 125; if it spans 50, and no more than that
      // share in height, k is 0.4 and the whole is asked for.
      const PictureRegion seen = k < 0.5 ? PictureRegion{} : shown;
      PictureNeed& need = needs[ref.id];
      need.eighths = std::max(need.eighths, eighths);
      // The box around all frames of the photo. The inverted starting part lets the first frame's
      // region replace it outright.
      need.part = {std::min(need.part.x0, seen.x0), std::min(need.part.y0, seen.y0), std::max(need.part.x1, seen.x1),
                   std::max(need.part.y1, seen.y1)};
    });
    draw(p);
  }
  cairo_destroy(cr);
  // Drawn nowhere inside its clip: the whole, as ever.
  for (auto& [id, need] : needs)
    if (need.part.x1 <= need.part.x0 || need.part.y1 <= need.part.y0) need.part = {};
  return needs;
}

std::shared_ptr<Surface> picturePixels(const ZineFolder& folder, const std::string& id, const PictureNeed& need) {
  return std::make_shared<Surface>(folder.decode(id, need.eighths / 8.0, need.part));
}

SidePictures::SidePictures(const ZineFolder& folder, std::vector<PictureNeeds> needs, std::size_t keepBytes)
    : folder_(folder), needs_(std::move(needs)), keepBytes_(keepBytes), inFlight_(needs_.size(), false) {
  // Counted before any decoding: a picture that sides 0 and 2 draw starts at 2 and so outlives
  // side 0. Another scale or part of the same photo is counted apart.
  for (const PictureNeeds& side : needs_)
    for (const auto& [id, need] : side) ++uses_[{id, need.eighths, need.part}];
}

SidePictures::Held SidePictures::start(std::size_t side, ThreadPool& pool) {
  inFlight_[side] = true;
  Held held;
  for (const auto& [id, need] : needs_[side]) {
    const Key key{id, need.eighths, need.part};
    auto it = made_.find(key);
    if (it == made_.end()) {
      Entry e;
      const draw::PictureSize full = folder_.images.at(id).full;
      const PictureRegion& part = need.part;
      // Reckoned from the need at 4 bytes a pixel, as the decoding may not have run yet: 160 by
      // 120 at 4 eighths, whole, counts 80 * 60 * 4 = 19200.
      e.bytes = static_cast<std::size_t>(std::ceil(full.w * need.eighths / 8 * (part.x1 - part.x0)) *
                                         std::ceil(full.h * need.eighths / 8 * (part.y1 - part.y0)) * 4);
      // The task works through this object and its folder, so both must outlive it.
      e.picture = pool.submit([this, id = id, need = need]() -> std::shared_ptr<Surface> {
                        try {
                          return picturePixels(folder_, id, need);
                        } catch (const Error& e) {
                          std::lock_guard lock(failed_);
                          failures_.emplace(id, e.what());
                          return nullptr;
                        }
                      }).share();
      it = made_.emplace(key, std::move(e)).first;
    }
    // A copy of the shared future, so erasing the entry in finish() leaves these pixels alive for
    // the holder.
    held[id] = it->second.picture;
  }
  return held;
}

void SidePictures::finish(std::size_t side) {
  // Cleared first, so that this side's own pictures can also go below.
  inFlight_[side] = false;
  for (const auto& [id, need] : needs_[side])
    if (const Key key{id, need.eighths, need.part}; --uses_[key] == 0) made_.erase(key);
  std::size_t kept = 0;
  for (const auto& [key, e] : made_) kept += e.bytes;
  if (kept <= keepBytes_) return;
  // Over the budget: what no side in flight draws goes, to be decoded again
  // when its side comes.
  std::map<Key, bool> drawing;
  for (std::size_t s = 0; s < needs_.size(); ++s)
    if (inFlight_[s])
      for (const auto& [id, need] : needs_[s]) drawing[{id, need.eighths, need.part}] = true;
  // Goes in key order, not by age, and stops once within the budget. Pictures in flight are passed
  // over, so the total may stay above it.
  for (auto it = made_.begin(); it != made_.end() && kept > keepBytes_;) {
    if (drawing.count(it->first)) {
      ++it;
      continue;
    }
    kept -= it->second.bytes;
    it = made_.erase(it);
  }
}

std::map<std::string, std::string> SidePictures::failures() const {
  std::lock_guard lock(failed_);
  return failures_;
}

ImageSource SidePictures::source(const Held& held) {
  // Refers to `held` without copying it, so the map must outlive the returned source. Asking for a
  // picture waits until its decoding ends.
  return [&held](const draw::ImageRef& ref, double, double) -> cairo_surface_t* {
    auto it = held.find(ref.id);
    if (it == held.end()) return nullptr;
    const std::shared_ptr<Surface>& picture = it->second.get();
    return picture ? picture->get() : nullptr;
  };
}

}  // namespace qf::native
