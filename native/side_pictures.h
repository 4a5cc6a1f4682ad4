#pragma once
// The pictures the sides of an export draw, decoded at the scale each side
// draws them and kept no longer than the sides that use them: drawing one
// side first on a painter that draws nothing tells what it needs, so a photo
// shown small is never decoded whole, and a zine of any number of sheets
// holds only what the sides in flight use (and what a budget lets stay for
// the sides after them).
#include <cstddef>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "native/cairo_painter.h"
#include "native/picture_crop.h"
#include "native/threads/thread_pool.h"
#include "native/zine_folder.h"

namespace qf::native {

// What a side needs of one photo: the eighths of its size (1 … 8) it is
// decoded at, and the part of it the side shows.
struct PictureNeed {
  int eighths = 0;
  PictureRegion part{1, 1, 0, 0};  // none yet
};
// By photo id.
using PictureNeeds = std::map<std::string, PictureNeed>;

// What `draw` asks of each photo when it draws on a painter.
PictureNeeds pictureNeeds(const draw::ImageTable& images, const std::function<void(CairoPainter&)>& draw);

// The pixels of photo `id` as a frame draws them, `eighths` of its size, in
// about `part` of it where its file allows. The one place a picture is made
// for drawing; throws qf::Error with the reason it cannot be.
std::shared_ptr<Surface> picturePixels(const ZineFolder& folder, const std::string& id, const PictureNeed& need);

class SidePictures {
 public:
  using Held = std::map<std::string, std::shared_future<std::shared_ptr<Surface>>>;

  // `needs`: one entry per side, in the order they are started.
  SidePictures(const ZineFolder& folder, std::vector<PictureNeeds> needs, std::size_t keepBytes);

  // The pictures side `side` draws, their decoding queued on `pool` for the
  // ones not already made. What is held stays alive while the answer does.
  Held start(std::size_t side, ThreadPool& pool);
  // Side `side` is drawn: what no later side needs is let go, and what later
  // sides need but no side in flight uses stays only within the budget.
  void finish(std::size_t side);

  // The pictures for a painter, from what start() answered; a photo that
  // could not be made draws as a missing one.
  static ImageSource source(const Held& held);

  // Why photos could not be made, by id; for any thread.
  std::map<std::string, std::string> failures() const;

 private:
  using Key = std::tuple<std::string, int, PictureRegion>;
  struct Entry {
    std::shared_future<std::shared_ptr<Surface>> picture;
    std::size_t uses = 0;  // sides not yet finished that draw it
    std::size_t bytes = 0;
  };
  const ZineFolder& folder_;
  std::vector<PictureNeeds> needs_;
  std::size_t keepBytes_;
  std::map<Key, Entry> made_;
  std::map<Key, std::size_t> uses_;  // sides not yet finished that draw it, made or not
  std::vector<bool> inFlight_;
  mutable std::mutex failed_;
  std::map<std::string, std::string> failures_;
};

}  // namespace qf::native
