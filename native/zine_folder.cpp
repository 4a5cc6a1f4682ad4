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

ImageSource ZineFolder::source() const {
  return [this](const draw::ImageRef& ref) -> cairo_surface_t* {
    auto it = pictures.find(ref.id);
    return it == pictures.end() ? nullptr : it->second.get();
  };
}

ZineFolder readZineFolder(const std::string& path) {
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
    try {
      Surface s = decodeImage(readWhole(file));
      out.images[ph.id].full = {static_cast<double>(cairo_image_surface_get_width(s.get())),
                                static_cast<double>(cairo_image_surface_get_height(s.get()))};
      out.pictures[ph.id] = std::move(s);
    } catch (const Error& e) {
      out.problems.push_back(*ph.f + ": " + e.what());
    }
  }
  return out;
}

}  // namespace qf::native
