#include "native/zine_folder.h"

#include <filesystem>

#include "engine/error.h"
#include "engine/model/data_url.h"
#include "engine/model/fonts.h"
#include "engine/i18n/tx.h"
#include "engine/model/manifest.h"
#include "engine/output/zine_read.h"
#include "native/files/plain_name.h"
#include "native/files/read_file.h"
#include "native/files/system_reason.h"
#include "native/image_decode.h"
#include "native/range_file.h"

namespace qf::native {

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readWhole(const fs::path& p) {
  std::vector<uint8_t> bytes;
  if (int err = files::readFile(p.string(), bytes)) throw Error("cannot read " + p.string() + ": " + files::systemReason(err));
  return bytes;
}

}  // namespace

Surface ZineFolder::decode(const std::string& id) const {
  if (auto b = bytes_.find(id); b != bytes_.end()) return decodeImage(b->second, 0, maxMegapixels_);
  return decodeImage(readWhole(files_.at(id)), 0, maxMegapixels_);
}

void ZineFolder::check(const model::Photo& ph, const std::string& label) {
  try {
    cairo_surface_t* s = hold(ph.id, decode(ph.id));
    images[ph.id].full = {static_cast<double>(cairo_image_surface_get_width(s)),
                          static_cast<double>(cairo_image_surface_get_height(s))};
  } catch (const Error& e) {
    problems.push_back(label + ": " + e.what());
  }
}

std::optional<std::vector<std::uint8_t>> ZineFolder::keptBytes(const std::string& id) const {
  if (auto b = bytes_.find(id); b != bytes_.end()) return b->second;
  auto file = files_.find(id);
  if (file == files_.end()) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  if (files::readFile(file->second.string(), bytes) != 0) return std::nullopt;
  return bytes;
}

cairo_surface_t* ZineFolder::hold(const std::string& id, Surface picture) const {
  held_.emplace_front(id, std::move(picture));
  if (held_.size() > maxHeldPictures) held_.pop_back();
  return held_.front().second.get();
}

cairo_surface_t* ZineFolder::picture(const std::string& id) const {
  for (auto it = held_.begin(); it != held_.end(); ++it)
    if (it->first == id) {
      held_.splice(held_.begin(), held_, it);
      return it->second.get();
    }
  // Only photos that decoded at first have a size to be drawn at.
  if (!images.count(id)) return nullptr;
  try {
    return hold(id, decode(id));
  } catch (const Error&) {
    return nullptr;  // it could be read at first: changed since, it draws as a missing photo
  }
}

ImageSource ZineFolder::source() const {
  return [this](const draw::ImageRef& ref) { return picture(ref.id); };
}

bool isZineFile(const std::string& path) {
  if (path.size() >= 5 && path.compare(path.size() - 5, 5, ".zine") == 0) return true;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::vector<uint8_t> head;
  return files::readFile(path, head, 5) == 0 && head.size() == 5 && std::string(head.begin(), head.end()) == "%PDF-";
}

namespace {

model::ReadOptions readOptions(model::Random& rnd) {
  model::ReadOptions options;
  options.rnd = &rnd;
  options.font = model::fonts().empty() ? "" : model::fonts().front().family;
  return options;
}

}  // namespace

ZineFolder readZineFolder(const std::string& path, double maxMegapixels) {
  // Spine defaults are completed with a fixed draw, so one zine always
  // draws the same picture.
  model::Random rnd("native");
  ZineFolder out;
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
    for (std::size_t i = 0; i < out.zine.bank.size() && i < contents.photos.size(); ++i) {
      const model::Photo& ph = out.zine.bank[i];
      out.bytes_[ph.id] = std::move(contents.photos[i]);
      out.check(ph, ph.name);
    }
    return out;
  }

  fs::path folder = path, manifest = path;
  if (fs::is_directory(folder)) manifest = folder / "zine.json";
  else folder = manifest.parent_path();
  const std::vector<uint8_t> text = readWhole(manifest);
  out.zine = model::readManifestText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                                     readOptions(rnd));
  for (const model::Photo& ph : out.zine.bank) {
    if (!ph.f) {
      // Older zines carried a photo's bytes in the manifest itself.
      if (!ph.data) continue;
      if (auto d = model::readDataUrl(*ph.data)) {
        out.bytes_[ph.id] = std::move(d->bytes);
        out.check(ph, ph.name);
      } else {
        out.problems.push_back(ph.name + ": its bytes in zine.json are not a readable data: URL");
      }
      continue;
    }
    // The manifest names photo files; only a plain name inside p/ is
    // followed, so a crafted zine.json cannot make us read files elsewhere.
    if (!files::isPlainName(*ph.f)) {
      out.problems.push_back(*ph.f + ": not a file name inside p/");
      continue;
    }
    // Each photo is decoded once here; only the last few stay held.
    out.files_[ph.id] = folder / "p" / *ph.f;
    out.check(ph, *ph.f);
  }
  return out;
}

}  // namespace qf::native
