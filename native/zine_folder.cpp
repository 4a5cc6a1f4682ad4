#include "native/zine_folder.h"

#include <filesystem>

#include "engine/error.h"
#include "engine/model/fonts.h"
#include "engine/model/manifest.h"
#include "native/files/plain_name.h"
#include "native/files/read_file.h"
#include "native/files/system_reason.h"
#include "native/image_decode.h"

namespace qf::native {

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readWhole(const fs::path& p) {
  std::vector<uint8_t> bytes;
  if (int err = files::readFile(p.string(), bytes)) throw Error("cannot read " + p.string() + ": " + files::systemReason(err));
  return bytes;
}

}  // namespace

Surface ZineFolder::decode(const fs::path& file) const { return decodeImage(readWhole(file), 0, maxMegapixels_); }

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
  auto file = files_.find(id);
  if (file == files_.end()) return nullptr;
  try {
    return hold(id, decode(file->second));
  } catch (const Error&) {
    return nullptr;  // it could be read at first: changed since, it draws as a missing photo
  }
}

ImageSource ZineFolder::source() const {
  return [this](const draw::ImageRef& ref) { return picture(ref.id); };
}

ZineFolder readZineFolder(const std::string& path, double maxMegapixels) {
  fs::path folder = path, manifest = path;
  if (fs::is_directory(folder)) manifest = folder / "zine.json";
  else folder = manifest.parent_path();
  const std::vector<uint8_t> text = readWhole(manifest);

  // Spine defaults are completed with a fixed draw, so one folder always
  // draws the same picture.
  model::Random rnd("native");
  model::ReadOptions options;
  options.rnd = &rnd;
  options.font = model::fonts().empty() ? "" : model::fonts().front().family;
  ZineFolder out;
  out.maxMegapixels_ = maxMegapixels;
  out.zine =
      model::readManifestText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), options);
  for (const model::Photo& ph : out.zine.bank) {
    if (!ph.f) continue;
    // The manifest names photo files; only a plain name inside p/ is
    // followed, so a crafted zine.json cannot make us read files elsewhere.
    if (!files::isPlainName(*ph.f)) {
      out.problems.push_back(*ph.f + ": not a file name inside p/");
      continue;
    }
    const fs::path file = folder / "p" / *ph.f;
    // Each photo is decoded once here, to know that it reads and how large
    // it is; only the last few stay held.
    try {
      cairo_surface_t* s = out.hold(ph.id, out.decode(file));
      out.images[ph.id].full = {static_cast<double>(cairo_image_surface_get_width(s)),
                                static_cast<double>(cairo_image_surface_get_height(s))};
      out.files_[ph.id] = file;
    } catch (const Error& e) {
      out.problems.push_back(*ph.f + ": " + e.what());
    }
  }
  return out;
}

}  // namespace qf::native
