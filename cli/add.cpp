#include "cli/add.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <system_error>

#include <nlohmann/json.hpp>

#include "cli/system_input.h"
#include "engine/error.h"
#include "engine/model/manifest.h"
#include "engine/model/uid.h"
#include "engine/pictures/exif.h"
#include "engine/pictures/file_kind.h"
#include "engine/pictures/intake.h"
#include "engine/pictures/photo_record.h"
#include "native/image_decode.h"
#include "native/jpeg_encode.h"

namespace qf::cli {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int thumbQuality = 70;

// A file as found on the command line or under a folder given there.
struct Found {
  fs::path file;
  pictures::IntakeFile intake;
  bool missing = false;
  std::string problem;
};

bool hiddenName(const fs::path& p) {
  const std::string n = p.filename().string();
  return !n.empty() && n[0] == '.';
}

// Depth-first, in the order the folder gives; the natural order comes after.
// Hidden files and folders are left out with everything under them, and
// links are not followed, so a loop of links cannot make the walk endless.
void walk(const fs::path& top, std::vector<Found>& found) {
  std::error_code ec;
  const std::string base = top.filename().empty() ? top.parent_path().filename().string() : top.filename().string();
  fs::recursive_directory_iterator it(top, fs::directory_options::skip_permission_denied, ec), end;
  if (ec) {
    found.push_back({top, {base, "", "", 0}, true, ec.message()});
    return;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& e = *it;
    if (hiddenName(e.path())) {
      if (e.is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!e.is_regular_file(ec) || e.is_symlink(ec)) continue;
    Found f;
    f.file = e.path();
    f.intake.name = e.path().filename().string();
    f.intake.path = base + "/" + fs::relative(e.path(), top, ec).generic_string();
    f.intake.size = e.file_size(ec);
    found.push_back(std::move(f));
  }
}

bool readBytes(const fs::path& p, std::vector<std::uint8_t>& bytes, std::string& reason) {
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    reason = "cannot open the file";
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    reason = "cannot read the file";
    return false;
  }
  return true;
}

// Written beside the target and renamed over it, so a failure halfway never
// leaves a cut-off file under the real name.
bool writeSafely(const fs::path& target, std::span<const std::uint8_t> bytes) {
  fs::path temp = target;
  temp += ".tmp-" + randomChars(8);
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f.good()) {
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

long long fileTimeMs(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return 0;
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

std::string base64(std::span<const std::uint8_t> bytes) {
  static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += table[v >> 18];
    out += table[(v >> 12) & 63];
    out += table[(v >> 6) & 63];
    out += table[v & 63];
  }
  if (i + 1 == bytes.size()) {
    unsigned v = bytes[i] << 16;
    out += table[v >> 18];
    out += table[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
    out += table[v >> 18];
    out += table[(v >> 12) & 63];
    out += table[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string extensionFor(const std::string& type) {
  if (type == "image/jpeg") return ".jpg";
  if (type == "image/png") return ".png";
  if (type == "image/webp") return ".webp";
  return "";
}

// The photo's id made safe as a file name, unique inside p/.
fs::path keptName(const fs::path& dir, const std::string& id, const std::string& type) {
  std::string stem;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
              c == '-';
    stem += ok ? c : '_';
  }
  if (stem.empty() || stem[0] == '.') stem = "_" + stem;
  const std::string ext = extensionFor(type);
  fs::path name = stem + ext;
  std::error_code ec;
  for (int n = 2; fs::exists(dir / name, ec); ++n) name = stem + "-" + std::to_string(n) + ext;
  return name;
}

std::string thumbnailUrl(cairo_surface_t* picture) {
  try {
    native::Surface small = native::scaledCopy(picture, pictures::thumbPx);
    std::vector<std::uint8_t> jpeg = native::encodeJpeg(small.get(), thumbQuality);
    return "data:image/jpeg;base64," + base64(jpeg);
  } catch (const Error&) {
    return {};  // a photo without thumbnail still draws
  }
}

// The store's card for the zine counts its photos; a card that is missing or
// not ours is left alone, the store makes it again when it next saves.
void refreshCard(const fs::path& card, size_t pics) {
  std::vector<std::uint8_t> bytes;
  std::string reason;
  if (!readBytes(card, bytes, reason)) return;
  json c = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!c.is_object() || !c.contains("inf") || !c["inf"].is_object()) return;
  c["inf"]["pics"] = pics;
  const std::string text = c.dump();
  writeSafely(card, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace

int runAdd(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> paths;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i].size() > 1 && args[i][0] == '-') {
      err << "quirefold add: unknown option " << args[i] << "\n";
      return 2;
    }
    paths.push_back(args[i]);
  }
  if (paths.size() < 2) {
    err << "quirefold add: give a zine folder and at least one photo or folder\n";
    return 2;
  }

  fs::path folder = paths[0], manifestFile = paths[0];
  std::error_code ec;
  if (fs::is_directory(folder, ec)) manifestFile = folder / "zine.json";
  else folder = manifestFile.parent_path();
  std::vector<std::uint8_t> text;
  std::string reason;
  json manifest;
  if (!readBytes(manifestFile, text, reason)) {
    err << "quirefold add: cannot read " << manifestFile.string() << "\n";
    return 1;
  }
  try {
    const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
    model::Random check("check");
    model::ReadOptions options;
    options.rnd = &check;
    model::readManifestText(view, options);  // refuse to touch what is no zine
    manifest = json::parse(view);
  } catch (const std::exception& e) {
    err << "quirefold add: " << manifestFile.string() << ": " << e.what() << "\n";
    return 1;
  }
  if (!manifest.contains("bank") || !manifest["bank"].is_array()) manifest["bank"] = json::array();
  const fs::path keep = folder / "p";
  fs::create_directories(keep, ec);
  if (ec) {
    err << "quirefold add: " << ec.message() << ": " << keep.string() << "\n";
    return 1;
  }

  std::vector<pictures::HeldPhoto> held;
  for (const json& p : manifest["bank"]) {
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) continue;
    std::uint64_t size = 0;
    if (p.contains("f") && p["f"].is_string()) {
      const std::string f = p["f"].get<std::string>();
      if (f.find('/') == std::string::npos && f != ".." && f != ".") size = fs::file_size(keep / f, ec);
      if (ec) size = 0;
    }
    held.push_back({p["name"].get<std::string>(), size});
  }

  std::vector<Found> found;
  for (size_t i = 1; i < paths.size(); ++i) {
    const fs::path p = paths[i];
    if (fs::is_directory(p, ec)) {
      walk(p, found);
      continue;
    }
    Found f;
    f.file = p;
    f.intake.name = p.filename().string();
    if (!fs::is_regular_file(p, ec)) {
      f.missing = true;
      f.problem = fs::exists(p, ec) ? "not a file" : "no such file";
    } else {
      f.intake.size = fs::file_size(p, ec);
    }
    found.push_back(std::move(f));
  }

  bool failed = false;
  std::vector<Found> present;
  std::vector<pictures::IntakeFile> files;
  for (Found& f : found) {
    if (f.missing) {
      out << pictures::couldNotRead(f.intake.name, f.problem) << "\n";
      failed = true;
      continue;
    }
    files.push_back(f.intake);
    present.push_back(std::move(f));
  }
  const pictures::IntakeSort sorted = pictures::sortIntake(files, held);
  std::set<size_t> alreadyThere(sorted.already.begin(), sorted.already.end());
  for (size_t i : sorted.already) out << "Skipped " << files[i].name << ": already in Pictures\n";
  for (size_t i : sorted.projects) {
    out << files[i].name << ": a project file, not added (open it in Quirefold instead)\n";
    failed = true;
  }
  for (size_t i : sorted.pdfs) {
    out << files[i].name << ": PDF pages cannot be added from the command line yet\n";
    failed = true;
  }

  const long long now = nowMs();
  model::Random rnd(randomChars(32));
  size_t added = 0;
  for (size_t i : sorted.pictures) {
    const Found& f = present[i];
    const std::string& name = f.intake.name;
    std::vector<std::uint8_t> bytes;
    if (!readBytes(f.file, bytes, reason)) {
      out << pictures::couldNotRead(name, reason) << "\n";
      failed = true;
      continue;
    }
    if (bytes.empty()) {
      out << pictures::couldNotRead(name, "the file is empty") << "\n";
      failed = true;
      continue;
    }
    // Two copies of one file in the same batch: the second is already there.
    bool twin = false;
    for (const pictures::HeldPhoto& h : held) twin = twin || (h.name == name && h.size == bytes.size());
    if (twin) {
      out << "Skipped " << name << ": already in Pictures\n";
      continue;
    }
    const std::string type = native::sniffImageType(bytes);
    if (type.empty()) {
      const std::string shown = pictures::sniffType(std::span(bytes.data(), std::min<size_t>(bytes.size(), 64)));
      if (!shown.empty()) {
        // "image/heic" → "HEIC": the kind as people name it.
        std::string kind = shown.substr(shown.find('/') + 1);
        for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out << name << ": " << kind << " pictures cannot be added from the command line yet\n";
      } else {
        out << pictures::couldNotRead(name, "not a JPEG, PNG or WebP picture") << "\n";
      }
      failed = true;
      continue;
    }
    native::Surface picture;
    try {
      picture = native::decodeImage(bytes);
    } catch (const std::exception& e) {
      out << pictures::couldNotRead(name, e.what()) << "\n";
      failed = true;
      continue;
    }
    const int w = cairo_image_surface_get_width(picture.get()), h = cairo_image_surface_get_height(picture.get());
    const long long camera =
        pictures::exifDate(std::span<const std::uint8_t>(bytes.data(), std::min(bytes.size(), pictures::exifDateBytes)));
    pictures::PhotoRecord record = pictures::newPhotoRecord(name, type, bytes.size(), w, h, camera,
                                                            fileTimeMs(f.file), now, rnd);
    if (pictures::thumbSize(w, h)) record.turl = thumbnailUrl(picture.get());
    const fs::path kept = keptName(keep, record.id, type);
    if (!writeSafely(keep / kept, bytes)) {
      out << pictures::couldNotRead(name, "cannot write " + (keep / kept).string()) << "\n";
      failed = true;
      continue;
    }
    model::Photo entry = pictures::bankEntry(record);
    entry.f = kept.string();
    manifest["bank"].push_back(model::photoJson(entry));
    held.push_back({name, bytes.size()});
    ++added;
    out << "Added " << name << "\n";
  }
  if (sorted.skipped > 0) out << pictures::skippedMessage(sorted.skipped) << "\n";

  if (added > 0) {
    const std::string written = manifest.dump();
    if (!writeSafely(manifestFile, std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()))) {
      err << "quirefold add: could not write " << manifestFile.string() << "\n";
      return 1;
    }
    refreshCard(folder / "card.json", manifest["bank"].size());
  }
  return failed ? 1 : 0;
}

}  // namespace qf::cli
