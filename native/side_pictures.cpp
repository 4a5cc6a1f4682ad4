#include "native/side_pictures.h"

#include <cmath>

#include "engine/error.h"
#include "engine/pictures/decode_scale.h"

namespace qf::native {

PictureNeeds pictureNeeds(const draw::ImageTable& images, const std::function<void(CairoPainter&)>& draw) {
  PictureNeeds needs;
  Surface nowhere = makeSurface(1, 1);
  cairo_t* cr = cairo_create(nowhere.get());
  {
    // Without fonts texts are left out: they ask for no pictures.
    CairoPainter p(cr, nullptr);
    p.setImages([&](const draw::ImageRef& ref, double spanW, double spanH) -> cairo_surface_t* {
      auto it = images.find(ref.id);
      if (it == images.end()) return nullptr;
      const int eighths =
          pictures::decodeEighths(pictures::neededScale(spanW, spanH, it->second.full.w, it->second.full.h));
      int& need = needs[ref.id];
      need = std::max(need, eighths);
      return nullptr;
    });
    draw(p);
  }
  cairo_destroy(cr);
  return needs;
}

std::shared_ptr<Surface> picturePixels(const ZineFolder& folder, const std::string& id, int eighths) {
  return std::make_shared<Surface>(folder.decode(id, eighths / 8.0));
}

SidePictures::SidePictures(const ZineFolder& folder, std::vector<PictureNeeds> needs, std::size_t keepBytes)
    : folder_(folder), needs_(std::move(needs)), keepBytes_(keepBytes), inFlight_(needs_.size(), false) {
  for (const PictureNeeds& side : needs_)
    for (const auto& [id, eighths] : side) ++uses_[{id, eighths}];
}

SidePictures::Held SidePictures::start(std::size_t side, ThreadPool& pool) {
  inFlight_[side] = true;
  Held held;
  for (const auto& [id, eighths] : needs_[side]) {
    const Key key{id, eighths};
    auto it = made_.find(key);
    if (it == made_.end()) {
      Entry e;
      const draw::PictureSize full = folder_.images.at(id).full;
      e.bytes = static_cast<std::size_t>(std::ceil(full.w * eighths / 8) * std::ceil(full.h * eighths / 8) * 4);
      e.picture = pool.submit([this, id = id, eighths = eighths]() -> std::shared_ptr<Surface> {
                        try {
                          return picturePixels(folder_, id, eighths);
                        } catch (const Error& e) {
                          std::lock_guard lock(failed_);
                          failures_.emplace(id, e.what());
                          return nullptr;
                        }
                      }).share();
      it = made_.emplace(key, std::move(e)).first;
    }
    held[id] = it->second.picture;
  }
  return held;
}

void SidePictures::finish(std::size_t side) {
  inFlight_[side] = false;
  for (const auto& [id, eighths] : needs_[side])
    if (--uses_[{id, eighths}] == 0) made_.erase({id, eighths});
  std::size_t kept = 0;
  for (const auto& [key, e] : made_) kept += e.bytes;
  if (kept <= keepBytes_) return;
  // Over the budget: what no side in flight draws goes, to be decoded again
  // when its side comes.
  std::map<Key, bool> drawing;
  for (std::size_t s = 0; s < needs_.size(); ++s)
    if (inFlight_[s])
      for (const auto& [id, eighths] : needs_[s]) drawing[{id, eighths}] = true;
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
  return [&held](const draw::ImageRef& ref, double, double) -> cairo_surface_t* {
    auto it = held.find(ref.id);
    if (it == held.end()) return nullptr;
    const std::shared_ptr<Surface>& picture = it->second.get();
    return picture ? picture->get() : nullptr;
  };
}

}  // namespace qf::native
