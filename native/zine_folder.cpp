#include "native/zine_folder.h"

#include <filesystem>

#include "engine/error.h"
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

ImageSource ZineFolder::source() const {
  return [this](const draw::ImageRef& ref) -> cairo_surface_t* {
    auto it = pictures.find(ref.id);
    return it == pictures.end() ? nullptr : it->second.get();
  };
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

// The bytes are kept even when they do not decode: the photo draws as a
// missing one, and a .zine written from the zine still carries it.
void takePicture(ZineFolder& out, const model::Photo& ph, const std::string& label, std::vector<uint8_t> bytes) {
  try {
    Surface s = decodeImage(bytes);
    out.images[ph.id].full = {static_cast<double>(cairo_image_surface_get_width(s.get())),
                              static_cast<double>(cairo_image_surface_get_height(s.get()))};
    out.pictures[ph.id] = std::move(s);
  } catch (const Error& e) {
    out.problems.push_back(label + ": " + e.what());
  }
  out.kept[ph.id] = std::move(bytes);
}

ZineFolder readZineFile(const std::string& path) {
  output::ZineContents contents;
  try {
    contents = output::zineRead(rangeFile(path), true);
  } catch (const Error& e) {
    throw Error(tx("Could not open project:") + " " + e.what());
  }
  // The summary and pictures a .zine carries for lists are not part of the zine.
  for (const char* key : {"th", "tc", "info"}) contents.manifest.erase(key);
  model::Random rnd("native");
  ZineFolder out;
  try {
    out.zine = model::readManifest(contents.manifest, readOptions(rnd));
  } catch (const Error& e) {
    throw Error(tx("Could not open project:") + " " + e.what());
  }
  // Photos come in Pictures order, and reading the manifest keeps that order.
  for (std::size_t i = 0; i < out.zine.bank.size() && i < contents.photos.size(); ++i)
    takePicture(out, out.zine.bank[i], out.zine.bank[i].name, std::move(contents.photos[i]));
  return out;
}

}  // namespace

ZineFolder readZineFolder(const std::string& path) {
  if (isZineFile(path)) return readZineFile(path);
  fs::path folder = path, manifest = path;
  if (fs::is_directory(folder)) manifest = folder / "zine.json";
  else folder = manifest.parent_path();
  const std::vector<uint8_t> text = readWhole(manifest);

  // Spine defaults are completed with a fixed draw, so one folder always
  // draws the same picture.
  model::Random rnd("native");
  ZineFolder out;
  out.zine = model::readManifestText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                                     readOptions(rnd));
  for (const model::Photo& ph : out.zine.bank) {
    if (!ph.f) continue;
    // The manifest names photo files; only a plain name inside p/ is
    // followed, so a crafted zine.json cannot make us read files elsewhere.
    if (!files::isPlainName(*ph.f)) {
      out.problems.push_back(*ph.f + ": not a file name inside p/");
      continue;
    }
    try {
      takePicture(out, ph, *ph.f, readWhole(folder / "p" / *ph.f));
    } catch (const Error& e) {
      out.problems.push_back(*ph.f + ": " + e.what());
    }
  }
  return out;
}

}  // namespace qf::native
