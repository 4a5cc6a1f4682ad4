#include "cli/add.h"
#include "cli/photos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <span>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "cli/kept_name.h"
#include "cli/match_style.h"
#include "cli/system_input.h"
#include "cli/temp_folder.h"
#include "cli/zine_file.h"
#include "engine/editor/settings.h"
#include "engine/error.h"
#include "engine/model/data_url.h"
#include "engine/model/fonts.h"
#include "engine/model/manifest.h"
#include "engine/model/uid.h"
#include "engine/pictures/exif.h"
#include "engine/pictures/file_kind.h"
#include "engine/pictures/intake.h"
#include "engine/pictures/photo_record.h"
#include "engine/pictures/conversions.h"
#include "engine/pictures/upright_size.h"
#include "native/files/folder_walk.h"
#include "native/files/plain_name.h"
#include "native/files/read_file.h"
#include "native/files/replace_file.h"
#include "native/files/system_reason.h"
#include "native/files/utf8_repair.h"
#include "native/heif_image.h"
#include "native/image_decode.h"
#include "native/jpeg_encode.h"
#include "native/local_time.h"
#include "native/pdf_pages.h"
#include "native/tiff_pages.h"
#include "native/threads/in_order.h"
#include "native/threads/thread_pool.h"

namespace qf::cli {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int thumbQuality = 70;
// HEIF images and PDF pages are kept as JPEGs of this quality.
constexpr int convertedQuality = 92;

// A file as found on the command line or under a folder given there.
struct Found {
  fs::path file;
  pictures::IntakeFile intake;
  bool missing = false;
  std::string problem;
};

// Depth-first through the one folder walk; the natural order comes after.
// An unreadable folder is one line of its own.
void walk(const fs::path& top, std::vector<Found>& found) {
  const std::string base = files::itemName(top.string());
  const int err = files::walkFiles(top.string(), base, [&](const files::FoundFile& file) {
    Found f;
    f.file = file.path;
    f.intake.name = files::repairUtf8(fs::path(file.path).filename().string());
    f.intake.path = files::repairUtf8(file.rel);
    f.intake.size = static_cast<std::uint64_t>(file.st.st_size);
    found.push_back(std::move(f));
    return true;
  });
  if (err) found.push_back({top, {files::repairUtf8(base), "", "", 0}, true, files::systemReason(err)});
}

long long fileTimeMs(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return 0;
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

std::string thumbnailUrl(cairo_surface_t* picture) {
  try {
    native::Surface small = native::scaledCopy(picture, pictures::thumbPx);
    std::vector<std::uint8_t> jpeg = native::encodeJpeg(small.get(), thumbQuality);
    return model::dataUrl("image/jpeg", jpeg);
  } catch (const Error&) {
    return {};  // a photo without thumbnail still draws
  }
}

// What can be done with a file before it is kept, away from the zine and on
// any thread: its bytes read, and for a picture kept as it is, its size, its
// thumbnail (from a decode of just the pixels a thumbnail needs, which also
// tells that it reads) and its file time.
struct Prepared {
  int readError = 0;
  std::vector<std::uint8_t> bytes;
  std::string shown;    // the media type the bytes say, from their first bytes
  std::string problem;  // why a picture kept as it is cannot be read
  int w = 0, h = 0;     // upright, at full size
  std::string turl;
  long long fileTime = 0;
};

Prepared prepare(const fs::path& file, double maxMegapixels) {
  Prepared p;
  if ((p.readError = files::readFile(file.string(), p.bytes)) || p.bytes.empty()) return p;
  const std::span<const std::uint8_t> head(p.bytes.data(), std::min<size_t>(p.bytes.size(), 64));
  p.shown = pictures::sniffType(head);
  if (!native::decodesType(p.shown)) return p;
  try {
    // The decoder says why a picture does not read.
    native::Surface small = native::decodeAtLeast(p.bytes, pictures::thumbPx, maxMegapixels);
    const auto size = pictures::uprightSize(p.bytes);
    if (!size) throw Error("cannot read the picture's size");
    p.w = static_cast<int>(size->w);
    p.h = static_cast<int>(size->h);
    if (pictures::thumbSize(p.w, p.h)) p.turl = thumbnailUrl(small.get());
  } catch (const std::exception& e) {
    p.problem = e.what();
  }
  p.fileTime = fileTimeMs(file);
  return p;
}

// The store's card for the zine counts its photos; a card that is missing or
// not ours is left alone, the store makes it again when it next saves.
void refreshCard(const fs::path& card, size_t pics) {
  std::string text;
  if (files::readFileText(card.string(), text) != 0) return;
  json c = json::parse(text, nullptr, false);
  if (!c.is_object() || !c.contains("inf") || !c["inf"].is_object()) return;
  c["inf"]["pics"] = pics;
  (void)files::replaceFile(card.string(), std::string_view(c.dump()));
}

// Writing into the zine failed: not one file's problem, so adding stops.
struct WriteFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

WriteFailure writeFailure(const fs::path& file, int err) {
  return WriteFailure("could not write " + file.string() + ": " + files::systemReason(err));
}

// Where the kept files and their records go, and what has been said. Every
// photo kept in p/ is listed in zine.json at once, before anything else is
// read or made, so that a run stopped at any moment leaves at most the one
// photo being listed unlisted, and a failure to list it removes it.
class Adder {
 public:
  Adder(model::Zine& zine, fs::path manifestFile, std::vector<pictures::HeldPhoto>& held, fs::path keep, double dpi,
        bool allPages, double maxMegapixels, std::ostream& out)
      : zine_(zine), manifestFile_(std::move(manifestFile)), held_(held), keep_(std::move(keep)), dpi_(dpi),
        allPages_(allPages), maxMegapixels_(maxMegapixels), out_(out), rnd_(randomChars(32)) {
    for (const model::Photo& p : zine_.bank) {
      ids_.insert(p.id);
      entries_[p.id] = model::photoJson(p).dump();
    }
  }

  // Writes zine.json when a photo was kept since it was last written; `last`
  // flushes it to the disk. When it cannot be written, the photos it would
  // have listed are removed again and WriteFailure says why.
  void commit(bool last) {
    if (unlisted_.empty() && !(last && unflushed_)) return;
    files::ReplaceOptions options;
    options.flush = last;
    if (int err = files::replaceFile(manifestFile_.string(), [this](int fd) { return writeManifest(fd); }, options)) {
      for (const auto& [kept, id] : unlisted_) {
        unlink(kept.c_str());
        std::erase_if(zine_.bank, [&id](const model::Photo& p) { return p.id == id; });
        entries_.erase(id);
      }
      unlisted_.clear();
      throw writeFailure(manifestFile_, err);
    }
    unlisted_.clear();
    unflushed_ = !last;
  }

  // Writes the manifest as model::manifestJson(zine_).dump() would, with the
  // Pictures entries made once each: zine.json is written again for every
  // photo kept, and the entries (thumbnails in them) are most of its bytes.
  int writeManifest(int fd) {
    std::vector<model::Photo> bank = std::move(zine_.bank);
    zine_.bank.clear();
    nlohmann::json shell = model::manifestJson(zine_, nowMs());
    zine_.bank = std::move(bank);
    const std::string mark = "\"qf-bank-" + rnd_.chars(24) + "\"";
    shell["bank"] = mark.substr(1, mark.size() - 2);
    const std::string text = shell.dump();
    const size_t at = text.find(mark);
    int err = files::writeAll(fd, text.data(), at);
    for (size_t i = 0; i < zine_.bank.size() && !err; ++i) {
      err = files::writeAll(fd, i == 0 ? "[" : ",", 1);
      const std::string& entry = entries_.at(zine_.bank[i].id);
      if (!err) err = files::writeAll(fd, entry.data(), entry.size());
    }
    if (!err && zine_.bank.empty()) err = files::writeAll(fd, "[", 1);
    if (!err) err = files::writeAll(fd, "]", 1);
    if (!err) err = files::writeAll(fd, text.data() + at + mark.size(), text.size() - at - mark.size());
    return err;
  }

  size_t added() const { return added_; }
  bool failed() const { return failed_; }

  void fail(const std::string& name, const std::string& reason) {
    out_ << pictures::couldNotRead(name, reason) << "\n";
    failed_ = true;
  }

  // One file, by what its bytes are rather than what its name says: phones
  // write HEIF pictures named .jpg.
  void add(const Found& f, const Prepared& prepared) {
    const std::string& name = f.intake.name;
    if (prepared.readError) return fail(name, files::systemReason(prepared.readError));
    const std::vector<std::uint8_t>& bytes = prepared.bytes;
    if (bytes.empty()) return fail(name, "the file is empty");
    const std::span<const std::uint8_t> head(bytes.data(), std::min<size_t>(bytes.size(), 64));
    const std::string& shown = prepared.shown;
    try {
      if (native::decodesType(shown)) return addPicture(f, prepared);
      switch (shown.empty() ? pictures::FileKind::other : pictures::sniffKind(head)) {
        case pictures::FileKind::heif: return addHeif(name, bytes);
        case pictures::FileKind::tiff: return addTiff(name, bytes);
        case pictures::FileKind::pdf: return addPdf(name, bytes);
        default: break;
      }
    } catch (const WriteFailure&) {
      throw;
    } catch (const std::exception& e) {
      return fail(name, e.what());
    }
    if (!shown.empty()) {
      // "image/gif" → "GIF": the kind as people name it.
      std::string kind = shown.substr(shown.find('/') + 1);
      for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      out_ << name << ": " << kind << " pictures cannot be added from the command line yet\n";
      failed_ = true;
      return;
    }
    fail(name, "not a JPEG, PNG, WebP, HEIF, TIFF or PDF file");
  }

 private:
  // Writes the kept bytes into p/ and the record into the manifest.
  void keepPhoto(const std::string& name, const std::string& type, std::span<const std::uint8_t> bytes, int w, int h,
                 const std::string& turl, long long camera, long long fileTime) {
    // Sixty pages drawn within one millisecond share the time in their ids,
    // and four random characters alone clash now and then: draw again.
    pictures::PhotoRecord record;
    do {
      record = pictures::newPhotoRecord(name, type, bytes.size(), w, h, camera, fileTime, nowMs(), rnd_);
    } while (ids_.count(record.id) > 0);
    ids_.insert(record.id);
    record.turl = turl;
    const fs::path kept = keptName(keep_, record.id, type);
    if (int err = files::replaceFile((keep_ / kept).string(), bytes)) throw writeFailure(keep_ / kept, err);
    unlisted_.emplace_back(keep_ / kept, record.id);
    model::Photo entry = pictures::bankEntry(record);
    entry.f = kept.string();
    entries_[entry.id] = model::photoJson(entry).dump();
    zine_.bank.push_back(std::move(entry));
    held_.push_back({name, bytes.size()});
    ++added_;
    commit(false);
  }

  void addPicture(const Found& f, const Prepared& p) {
    const std::string& name = f.intake.name;
    const std::vector<std::uint8_t>& bytes = p.bytes;
    // Two copies of one file in the same batch: the second is already there.
    for (const pictures::HeldPhoto& h : held_)
      if (h.name == name && h.size == bytes.size()) {
        out_ << "Skipped " << name << ": already in Pictures\n";
        return;
      }
    if (!p.problem.empty()) throw Error(p.problem);
    const long long camera = pictures::exifDate(bytes, native::localTimeMs);
    keepPhoto(name, p.shown, bytes, p.w, p.h, p.turl, camera, p.fileTime);
    out_ << "Added " << name << "\n";
  }

  // A converted photo: a new file, so without camera date or file time.
  void keepConverted(const std::string& name, cairo_surface_t* picture, bool asPng) {
    const std::vector<std::uint8_t> encoded =
        asPng ? native::encodePng(picture) : native::encodeJpeg(picture, convertedQuality);
    const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    keepPhoto(name, asPng ? "image/png" : "image/jpeg", encoded, w, h, pictures::thumbSize(w, h) ? thumbnailUrl(picture) : "",
              0, 0);
  }

  void addHeif(const std::string& file, std::span<const std::uint8_t> bytes) {
    native::HeifFile heif(bytes);
    const int images = heif.images();
    Converted made(*this, file);
    for (int i = 0; i < std::min(images, pictures::maxHeifImages); ++i) {
      native::Surface picture = heif.image(i, maxMegapixels_);
      made.keep(pictures::heifPhotoName(file, i + 1, images), picture.get(), false);
    }
  }

  void addTiff(const std::string& file, std::span<const std::uint8_t> bytes) {
    native::TiffFile tiff(bytes);
    const int directories = tiff.directories();
    Converted made(*this, file);
    for (int i = 0; i < directories && made.count() < pictures::maxPages; ++i) {
      native::Surface page = tiff.page(i, maxMegapixels_);
      if (page) made.keep(pictures::tiffPhotoName(file, made.count() + 1, directories), page.get(), true);
    }
  }

  void addPdf(const std::string& file, std::span<const std::uint8_t> bytes) {
    native::PdfDocument pdf(bytes);
    const int pages = pdf.pages(), taken = pictures::pdfPagesTaken(pages, allPages_);
    // Nobody to ask here: the first pages go in, and the line says how to take all.
    if (taken < pages)
      out_ << file << " has " << pages << " pages: only the first " << taken
           << " were taken (--all-pages takes all of them)\n";
    Converted made(*this, file);
    for (int i = 0; i < taken; ++i) {
      native::Surface page = pdf.page(i, dpi_, maxMegapixels_);
      made.keep(pictures::pdfPhotoName(file, i + 1, taken), page.get(), false);
    }
  }

  // The photos made from one file, said in one line when the file is done or
  // fails halfway (what was made by then stays, as it does in the window).
  class Converted {
   public:
    Converted(Adder& adder, std::string file) : adder_(adder), file_(std::move(file)) {}
    ~Converted() {
      if (names_.empty()) return;
      std::ostream& out = adder_.out_;
      out << "Added " << file_ << " as ";
      if (names_.size() == 1) out << names_[0];
      else if (names_.size() == 2) out << "2 photos: " << names_[0] << ", " << names_[1];
      else out << names_.size() << " photos: " << names_.front() << " \xE2\x80\xA6 " << names_.back();
      out << "\n";
    }
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;
    int count() const { return static_cast<int>(names_.size()); }
    void keep(const std::string& name, cairo_surface_t* picture, bool asPng) {
      adder_.keepConverted(name, picture, asPng);
      names_.push_back(name);
    }

   private:
    Adder& adder_;
    std::string file_;
    std::vector<std::string> names_;
  };

  model::Zine& zine_;
  const fs::path manifestFile_;
  std::vector<pictures::HeldPhoto>& held_;
  const fs::path keep_;
  const double dpi_;
  const bool allPages_;
  const double maxMegapixels_;
  std::ostream& out_;
  model::Random rnd_;
  std::set<std::string> ids_;  // every photo's id in the zine, the new ones included
  std::map<std::string, std::string> entries_;  // each Pictures entry as written, by id
  std::vector<std::pair<fs::path, std::string>> unlisted_;  // kept in p/ since zine.json was written, with ids
  size_t added_ = 0;
  bool unflushed_ = false;  // zine.json written since it was last flushed to the disk
  bool failed_ = false;
};

}  // namespace

std::string addUsage() {
  return "quirefold add ZINE PATH... [--from-photos QUERY] [--all-pages] [--dpi D] [--match-style]\n"
         "  Adds photos, and the photos of folders, to a zine's Pictures as dropping them on\n"
         "  the window does. JPEG, PNG and WebP files are kept as they are; every image of a\n"
         "  HEIF file becomes a JPEG photo, every page of a TIFF a PNG photo (at most 60), and\n"
         "  every page of a PDF a JPEG photo drawn at D dpi (201.6 unless given).\n"
         "  A PDF of more than 60 pages gives its first 60 unless --all-pages is given.\n"
         "  --from-photos adds the photo library's photos QUERY names: place:TEXT from:DATE\n"
         "  to:DATE album:NAME (DATE: YYYY, YYYY-MM or YYYY-MM-DD; text alone is a place).\n"
         "  --match-style adds only the largest group of photos that share one look, near-\n"
         "  duplicates left out, and says which photos it skipped.\n"
         "  ZINE is a zine folder, its zine.json or a .zine file (rewritten in one step).\n"
         "  One line per file: added, skipped or\n"
         "  could not be read, with the reason.\n";
}

int runAdd(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> paths;
  bool allPages = false;
  std::optional<std::string> fromPhotos;
  bool matchOne = false;
  double dpi = pictures::defaultDpi;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      out << addUsage();
      return 0;
    }
    if (args[i] == "--all-pages") {
      allPages = true;
    } else if (args[i] == "--from-photos") {
      if (i + 1 >= args.size()) {
        err << "quirefold add: --from-photos takes a query\n";
        return 2;
      }
      fromPhotos = args[++i];
    } else if (args[i] == "--match-style") {
      matchOne = true;
    } else if (args[i] == "--dpi") {
      char* end = nullptr;
      dpi = i + 1 < args.size() ? std::strtod(args[i + 1].c_str(), &end) : 0;
      if (i + 1 >= args.size() || end == args[i + 1].c_str() || *end || !(dpi > 0)) {
        err << "quirefold add: --dpi takes a resolution above 0\n";
        return 2;
      }
      ++i;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      err << "quirefold add: unknown option " << args[i] << "\n";
      return 2;
    } else {
      paths.push_back(args[i]);
    }
  }
  if (fromPhotos) {
    const auto found = photosOfQuery(*fromPhotos, err);
    if (!found) return 1;
    if (found->empty() && paths.size() == 1) {
      out << "No photos match " << *fromPhotos << "\n";
      return 0;
    }
    paths.insert(paths.end(), found->begin(), found->end());
  }
  if (paths.size() < 2) {
    err << "quirefold add: give a zine folder and at least one photo or folder\n";
    return 2;
  }

  // A .zine is edited as the zine folder it holds, then written back over
  // itself in one step: a failed add leaves the file as it was.
  std::optional<TempFolder> unpacked;
  fs::path zineFile;
  if (native::isZineFile(paths[0])) {
    zineFile = paths[0];
    try {
      unpacked.emplace();
      unpackZineFile(zineFile, unpacked->path / "zine", nowMs());
    } catch (const Error& e) {
      err << "quirefold add: " << e.what() << "\n";
      return 1;
    }
    paths[0] = (unpacked->path / "zine").string();
  }

  fs::path folder = paths[0], manifestFile = paths[0];
  std::error_code ec;
  if (fs::is_directory(folder, ec)) manifestFile = folder / "zine.json";
  else folder = manifestFile.parent_path();
  std::string text;
  if (int e = files::readFileText(manifestFile.string(), text)) {
    err << "quirefold add: cannot read " << manifestFile.string() << ": " << files::systemReason(e) << "\n";
    return 1;
  }
  // Through the codec, as the window would open and save it: what is no zine
  // is refused before anything is touched.
  model::Zine zine;
  try {
    model::Random rnd(randomChars(32));
    model::ReadOptions options;
    options.rnd = &rnd;
    options.font = model::fonts().empty() ? "" : model::fonts().front().family;
    zine = model::readManifestText(text, options);
  } catch (const std::exception& e) {
    err << "quirefold add: " << manifestFile.string() << ": " << e.what() << "\n";
    return 1;
  }
  const fs::path keep = folder / "p";
  fs::create_directories(keep, ec);
  if (ec) {
    err << "quirefold add: " << ec.message() << ": " << keep.string() << "\n";
    return 1;
  }

  std::vector<pictures::HeldPhoto> held;
  for (const model::Photo& p : zine.bank) {
    std::uint64_t size = 0;
    if (p.f && files::isPlainName(*p.f)) size = fs::file_size(keep / *p.f, ec);
    if (ec) size = 0;
    held.push_back({p.name, size});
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
    f.intake.name = files::repairUtf8(p.filename().string());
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
  std::vector<pictures::IntakeFile> intake;
  for (Found& f : found) {
    if (f.missing) {
      out << pictures::couldNotRead(f.intake.name, f.problem) << "\n";
      failed = true;
      continue;
    }
    intake.push_back(f.intake);
    present.push_back(std::move(f));
  }
  pictures::IntakeSort sorted = pictures::sortIntake(intake, held);
  native::ThreadPool pool;
  if (matchOne) {
    std::vector<StyleCandidate> candidates;
    for (size_t i : sorted.pictures) candidates.push_back({present[i].file, intake[i].name});
    std::vector<size_t> chosen;
    for (size_t k : matchStyle(candidates, pool, out)) chosen.push_back(sorted.pictures[k]);
    sorted.pictures = std::move(chosen);
  }
  for (size_t i : sorted.already) out << "Skipped " << intake[i].name << ": already in Pictures\n";
  for (size_t i : sorted.projects) {
    out << intake[i].name << ": a project file, not added (open it in Quirefold instead)\n";
    failed = true;
  }
  // The command line has no settings of its own: the default limit.
  const double maxMegapixels = editor::setting(json::object(), "mpx").get<double>();
  Adder adder(zine, manifestFile, held, keep, dpi, allPages, maxMegapixels, out);
  try {
    // The PDFs first, then the pictures, as the window adds them. Several
    // files are read and made ready at once; each is kept, and listed, in
    // turn, so zine.json grows one photo at a time as before.
    std::vector<size_t> order(sorted.pdfs.begin(), sorted.pdfs.end());
    order.insert(order.end(), sorted.pictures.begin(), sorted.pictures.end());
    native::inOrder(
        order.size(), pool.size() + 1,
        [&](size_t k) {
          return pool.submit([file = present[order[k]].file, maxMegapixels] { return prepare(file, maxMegapixels); });
        },
        [&](size_t k, Prepared prepared) { adder.add(present[order[k]], prepared); });
    if (sorted.skipped > 0) out << pictures::skippedMessage(sorted.skipped) << "\n";
    adder.commit(true);
  } catch (const WriteFailure& e) {
    err << "quirefold add: " << e.what() << "\n";
    // What was kept before the failure is still listed, if zine.json can be written.
    try {
      adder.commit(true);
    } catch (const WriteFailure&) {
    }
    return 1;
  }
  failed = failed || adder.failed();
  if (adder.added() > 0) {
    refreshCard(folder / "card.json", zine.bank.size());
    if (!zineFile.empty()) {
      try {
        writeZineFile(native::readZineFolder(folder.string(), maxMegapixels), zineFile, nowMs());
      } catch (const Error& e) {
        err << "quirefold add: " << e.what() << "\n";
        return 1;
      }
    }
  }
  return failed ? 1 : 0;
}

}  // namespace qf::cli
