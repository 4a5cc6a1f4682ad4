/*
 * Reads a zine from a folder or a project file and hands out its pictures decoded for drawing.
 * readZineFolder records where photos are found, in bytes_ or files_, then check() tests them on a
 * thread pool and gives those that pass an entry in images. That entry is what picture() and
 * decode() later ask for before they decode a photo. picture() tries the markup pictures, then the
 * held ones, and only then decodes and keeps the result through hold(). It changes held_ although
 * it is const, so it must not run on several threads at once, unlike decode() and markupPicture().
 */
#include "native/zine_folder.h"

#include <cstdint>
#include <filesystem>
#include <future>

#include "engine/error.h"
#include "engine/model/data_url.h"
#include "engine/model/fonts.h"
#include "engine/i18n/tx.h"
#include "engine/model/manifest.h"
#include "engine/output/zine_read.h"
#include "engine/pictures/file_kind.h"
#include "engine/pictures/picture_limit.h"
#include "engine/pictures/upright_size.h"
#include "native/files/plain_name.h"
#include "native/files/read_file.h"
#include "native/files/system_reason.h"
#include "native/image_decode.h"
#include "native/range_file.h"
#include "native/threads/in_order.h"
#include "native/threads/thread_pool.h"

namespace qf::native {

namespace {

namespace fs = std::filesystem;

// Where a picture's header ends at the latest: its EXIF block (at most 64 KB)
// and the frame header after it.
constexpr std::size_t kHeaderBytes = 256 * 1024;

std::vector<uint8_t> readWhole(const fs::path& p) {
  std::vector<uint8_t> bytes;
  if (int err = files::readFile(p.string(), bytes)) throw Error("cannot read " + p.string() + ": " + files::systemReason(err));
  return bytes;
}

}  // namespace

// Bytes kept in memory win over a file, and for them `part` is not used: the whole picture is
// decoded. Having a path in files_ is not enough, since photos that failed check() keep theirs.
Surface ZineFolder::decode(const std::string& id, double scale, const PictureRegion& part) const {
  if (!images.count(id)) throw Error("the photo could not be read");
  if (auto b = bytes_.find(id); b != bytes_.end()) return decodeImage(b->second, scale, maxMegapixels_);
  auto file = files_.find(id);
  if (file == files_.end()) throw Error("no such photo");
  return decodeImageFile(file->second.string(), scale, maxMegapixels_, part);
}

// A photo listed without a problem must already have its bytes in bytes_ or its path in files_:
// files_.at() throws std::out_of_range otherwise, which the catch of Error below does not stop.
void ZineFolder::check(const std::vector<Listed>& photos, bool decodeEach) {
  struct Checked {
    std::optional<draw::PictureSize> size;
    std::string problem;
  };
  // Runs on the pool's threads, so it only reads the members and returns what it found; images and
  // problems are written where the results are collected.
  auto checkOne = [this, decodeEach](const std::string& id) {
    Checked c;
    try {
      std::vector<uint8_t> read;
      auto b = bytes_.find(id);
      if (b == bytes_.end()) {
        const std::string file = files_.at(id).string();
        auto readUpTo = [&](std::size_t limit) {
          if (int err = files::readFile(file, read, limit))
            throw Error("cannot read " + file + ": " + files::systemReason(err));
        };
        // A JPEG's size and orientation mostly lie within its first part;
        // other kinds may keep their EXIF block after the pixels.
        readUpTo(decodeEach ? SIZE_MAX : kHeaderBytes);
        // A shorter result means the whole file was read: one of 40,000 bytes stays under the
        // 262,144 of kHeaderBytes and needs no second read. At exactly the limit there may be
        // more, so the file is read in full unless it is a JPEG whose size is already known.
        if (read.size() == kHeaderBytes && (pictures::sniffType(read) != "image/jpeg" || !pictures::uprightSize(read)))
          readUpTo(SIZE_MAX);
      }
      const std::vector<uint8_t>& bytes = b == bytes_.end() ? read : b->second;
      // The pixels are thrown away; what counts is whether decoding throws. Without decodeEach
      // only the type is checked here, so damaged pixels can still pass.
      if (decodeEach) (void)decodeImage(bytes, 0, maxMegapixels_);
      else if (!decodesType(pictures::sniffType(bytes))) throw Error("not a JPEG, PNG or WebP picture");
      const auto size = pictures::uprightSize(bytes);
      if (!size) throw Error("cannot read the picture's size");
      pictures::checkPictureSize(size->w, size->h, maxMegapixels_);
      c.size = draw::PictureSize{static_cast<double>(size->w), static_cast<double>(size->h)};
    } catch (const Error& e) {
      c.problem = e.what();
    }
    return c;
  };
  // Declared after checkOne, so that it is destroyed first: its tasks hold checkOne by reference.
  ThreadPool pool;
  inOrder(
      photos.size(), 2 * pool.size(),
      [&](std::size_t i) {
        // A problem found while listing becomes a future that is ready at once, so it keeps its
        // place in the order without a task.
        std::promise<Checked> known;
        if (!photos[i].problem.empty()) {
          known.set_value({std::nullopt, photos[i].problem});
          return known.get_future();
        }
        return pool.submit([&checkOne, id = photos[i].id] { return checkOne(id); });
      },
      [&](std::size_t i, Checked c) {
        // Indexing creates the entry, so a photo that failed must not be looked up this way: its
        // mere presence would mark it as readable.
        if (c.size) images[photos[i].id].full = *c.size;
        else problems.push_back(photos[i].label + ": " + c.problem);
      });
}

std::optional<std::vector<std::uint8_t>> ZineFolder::keptBytes(const std::string& id) const {
  if (auto b = bytes_.find(id); b != bytes_.end()) return b->second;
  auto file = files_.find(id);
  if (file == files_.end()) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  if (files::readFile(file->second.string(), bytes) != 0) return std::nullopt;
  return bytes;
}

// The caller must know that `id` is not held yet, as nothing here looks for a duplicate. A ninth
// picture pushes out the one asked for longest ago, and pointers given out for that one end with
// it.
cairo_surface_t* ZineFolder::hold(const std::string& id, Surface picture) const {
  held_.emplace_front(id, std::move(picture));
  if (held_.size() > maxHeldPictures) held_.pop_back();
  return held_.front().second.get();
}

cairo_surface_t* ZineFolder::markupPicture(const std::string& id) const {
  auto it = markup_.find(id);
  return it == markup_.end() ? nullptr : it->second.get();
}

void ZineFolder::decodeMarkupPictures() {
  for (const model::Sheet& sheet : zine.sheets)
    for (const model::SheetSide& side : sheet.sides)
      for (const auto& entry : side.ink) {
        const std::optional<std::string>& id = entry.second.m;
        if (!id || markup_.count(*id)) continue;
        auto it = zine.mk.find(*id);
        // The type checks come first because reading a non-string as a string throws, and this
        // line stands outside the try block.
        if (it == zine.mk.end() || !it->is_object() || !it->contains("png") || !(*it)["png"].is_string()) continue;
        auto png = model::readDataUrl((*it)["png"].get<std::string>());
        if (!png || png->type != "image/png") continue;
        try {
          markup_.emplace(*id, decodeImage(png->bytes, 1, maxMegapixels_));
        } catch (const Error&) {
          // One that does not decode is left undrawn, as in the page.
        }
      }
}

// A markup picture wins over a photo with the same id, and it takes no place among the held ones.
cairo_surface_t* ZineFolder::picture(const std::string& id) const {
  if (cairo_surface_t* markup = markupPicture(id)) return markup;
  for (auto it = held_.begin(); it != held_.end(); ++it)
    if (it->first == id) {
      // Splicing relinks the list node without moving its contents, so `it` and pointers already
      // given out stay valid.
      held_.splice(held_.begin(), held_, it);
      return it->second.get();
    }
  // Only photos that decoded at first have a size to be drawn at.
  if (!images.count(id)) return nullptr;
  try {
    return hold(id, decode(id, 1));
  } catch (const Error&) {
    return nullptr;  // it could be read at first: changed since, it draws as a missing photo
  }
}

// The function returned holds `this`, so the ZineFolder must outlive it and stay where it is in
// memory.
ImageSource ZineFolder::source() const {
  return [this](const draw::ImageRef& ref, double, double) { return picture(ref.id); };
}

bool isZineFile(const std::string& path) {
  // The name alone decides here, in lower case only, and the disk is not touched: a missing
  // "a.zine" counts as a project file too.
  if (path.size() >= 5 && path.compare(path.size() - 5, 5, ".zine") == 0) return true;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::vector<uint8_t> head;
  // A file of fewer than five bytes fails the size test and is taken for no project file.
  return files::readFile(path, head, 5) == 0 && head.size() == 5 && std::string(head.begin(), head.end()) == "%PDF-";
}

namespace {

// The options keep a pointer to `rnd`, which must therefore outlive them.
model::ReadOptions readOptions(model::Random& rnd) {
  model::ReadOptions options;
  options.rnd = &rnd;
  options.font = model::fonts().empty() ? "" : model::fonts().front().family;
  return options;
}

}  // namespace

ZineFolder readZineFolder(const std::string& path, double maxMegapixels, bool decodeEach) {
  // Spine defaults are completed with a fixed draw, so one zine always
  // draws the same picture.
  model::Random rnd("native");
  ZineFolder out;
  // Set before check() and decodeMarkupPictures(), which both decode under this limit.
  out.maxMegapixels_ = maxMegapixels;
  if (isZineFile(path)) {
    output::ZineContents contents;
    try {
      contents = output::zineRead(rangeFile(path), true);
      // The summary and pictures a .zine carries for lists are not part of the zine.
      for (const char* key : {"th", "tc", "info"}) contents.manifest.erase(key);
      out.zine = model::readManifest(contents.manifest, readOptions(rnd));
    } catch (const Error& e) {
      throw Error(tx("Could not open project:") + " " + e.what());
    }
    // The photos come in Pictures order, which reading the manifest keeps.
    std::vector<ZineFolder::Listed> listed;
    // Photos and bytes are paired by position, and the shorter list ends the loop: with five
    // photos and four sets of bytes, the fifth gets no entry and picture() returns null for it.
    for (std::size_t i = 0; i < out.zine.bank.size() && i < contents.photos.size(); ++i) {
      const model::Photo& ph = out.zine.bank[i];
      out.bytes_[ph.id] = std::move(contents.photos[i]);
      listed.push_back({ph.id, ph.name, ""});
    }
    out.check(listed, decodeEach);
    out.decodeMarkupPictures();
    return out;
  }

  // Either form of path yields both: "a" gives the manifest "a/zine.json", and "a/zine.json" gives
  // the folder "a". A bare "zine.json" gives an empty folder, so photos are looked for in "p"
  // under the working directory.
  fs::path folder = path, manifest = path;
  if (fs::is_directory(folder)) manifest = folder / "zine.json";
  else folder = manifest.parent_path();
  const std::vector<uint8_t> text = readWhole(manifest);
  out.zine = model::readManifestText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                                     readOptions(rnd));
  std::vector<ZineFolder::Listed> listed;
  for (const model::Photo& ph : out.zine.bank) {
    if (!ph.f) {
      // Older zines carried a photo's bytes in the manifest itself.
      if (!ph.data) continue;
      if (auto d = model::readDataUrl(*ph.data)) {
        out.bytes_[ph.id] = std::move(d->bytes);
        listed.push_back({ph.id, ph.name, ""});
      } else {
        // With its problem already set, the photo is never looked up in bytes_ or files_, where it
        // has no entry.
        listed.push_back({ph.id, ph.name, "its bytes in zine.json are not a readable data: URL"});
      }
      continue;
    }
    // The manifest names photo files; only a plain name inside p/ is
    // followed, so a crafted zine.json cannot make us read files elsewhere.
    if (!files::isPlainName(*ph.f)) {
      listed.push_back({ph.id, *ph.f, "not a file name inside p/"});
      continue;
    }
    out.files_[ph.id] = folder / "p" / *ph.f;
    listed.push_back({ph.id, *ph.f, ""});
  }
  out.check(listed, decodeEach);
  out.decodeMarkupPictures();
  return out;
}

}  // namespace qf::native
