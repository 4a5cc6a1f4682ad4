/*
 * Packs a zine folder into one .zine file and unpacks such a file into a folder again. Packing
 * collects the bytes of every photo, draws the planned preview pages, thumbnail and cover with
 * cairo, and streams the finished PDF into the target. Unpacking reads and checks the whole file
 * first, then writes the photos and after them the two JSON files. Failures in this work are
 * thrown as Error, while argument mistakes are returned as text; both commands hand their parsing
 * and their work to runDrawingCommand.
 */
#include "cli/zine_file.h"

#include <cairo.h>

#include <system_error>

#include <nlohmann/json.hpp>

#include "cli/drawing_command.h"
#include "cli/kept_name.h"
#include "cli/system_input.h"
#include "engine/draw/side_drawing.h"
#include "engine/editor/settings.h"
#include "engine/error.h"
#include "engine/model/data_url.h"
#include "engine/i18n/tx.h"
#include "engine/model/fonts.h"
#include "engine/model/manifest.h"
#include "engine/model/uid.h"
#include "engine/output/export_settings.h"
#include "engine/output/export_side.h"
#include "engine/output/zine_blob.h"
#include "engine/output/zine_previews.h"
#include "engine/output/zine_read.h"
#include "native/cairo_painter.h"
#include "native/files/replace_file.h"
#include "native/files/system_reason.h"
#include "native/font_library.h"
#include "native/image_decode.h"
#include "native/jpeg_encode.h"
#include "native/png.h"
#include "native/range_file.h"

namespace qf::cli {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// JPEG qualities of the preview pages, the thumbnail and the cover.
constexpr int kPageQuality = 85, kThumbQuality = 82, kCoverQuality = 80;

}  // namespace

// Draws what the plan asks for and returns each picture with the plan's signature for it. An error
// while drawing a side or the thumbnail leaves the function; an Error from the cover does not.
output::DrawnPreviews drawZinePreviews(const model::Zine& zine, const draw::ImageTable& images,
                                       const native::ImageSource& source, const output::PreviewPlan& plan,
                                       const nlohmann::json& settings) {
  output::ExportSettings es = output::exportSettings(settings);
  es.mgOn = false;  // preview pages show the sheet as laid out
  native::FontLibrary fonts(drawingFonts());
  output::DrawnPreviews drawn;
  for (const output::SidePlan& s : plan.sides) {
    // A side not marked for drawing is left out of the result altogether.
    if (!s.draw) continue;
    native::Surface surface = native::makeSurface(s.w, s.h);
    {
      // The inner block destroys the painter and then the context before the surface is scaled or
      // encoded below.
      CairoContext cr(surface.get());
      native::CairoPainter p(cr.get(), &fonts);
      p.setImages(source);
      output::drawExportSide(p, zine, s.sheet, s.side, output::zinePreviewDpi, es, images, 2);
    }
    // Compares addresses, so s has to stay a reference. The test comes after the skip above, so a
    // thumbnail is made only when the first side is itself drawn; it is scaled down from that
    // finished page.
    if (plan.thumbnail && &s == &plan.sides.front()) {
      native::Surface small = native::scaledCopy(surface.get(), output::zineThumbSide);
      drawn.thumbnail = {s.sig, model::dataUrl("image/jpeg", native::encodeJpeg(small.get(), kThumbQuality))};
    }
    drawn.sides[s.key] = {s.sig, {native::encodeJpeg(surface.get(), kPageQuality), s.w, s.h, s.pageW, s.pageH}};
  }
  if (plan.cover) {
    // The cover is a nicety for lists: one that cannot be drawn stays empty.
    std::string url;
    // Setting url is the last step, so an Error before it leaves url empty. Other exceptions still
    // get out.
    try {
      // The 0 handed to pageCanvas below means this same first sheet; the size and the drawing
      // must agree on it.
      const model::Sheet& sheet = zine.sheets.front();
      const draw::PageSurface size = draw::pageSize(sheet, plan.cover->side, plan.cover->panel, output::zineCoverSide);
      native::Surface surface = native::makeSurface(size.w, size.h);
      {
        CairoContext cr(surface.get());
        native::CairoPainter p(cr.get(), &fonts);
        p.setImages(source);
        draw::DrawOptions options;
        draw::pageCanvas(p, zine, 0, plan.cover->side, plan.cover->panel, output::zineCoverSide, false, false, options,
                         {}, images);
      }
      url = model::dataUrl("image/jpeg", native::encodeJpeg(surface.get(), kCoverQuality));
    } catch (const Error&) {
    }
    // Set even when url is empty, so the caller gets an answer for this plan either way.
    drawn.cover = {plan.coverSig, url};
  }
  return drawn;
}

namespace {

// Paths named -o and the one other argument.
struct Paths {
  fs::path in, out;
};

// Returns the mistake in words, or nothing once both paths are known. outName is the placeholder
// shown in messages, OUT.zine for pack and DIR for unpack.
std::optional<std::string> parse(const std::vector<std::string>& args, Paths& p, const char* outName) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-o" || a == "--output") {
      auto v = valueAfter(args, i);
      if (!v || v->empty()) return a + " needs " + outName;
      p.out = *v;
    } else if (auto mistake = takeZine(a, p.in)) {
      return mistake;
    }
  }
  // Tested after the loop, so the zine and -o may come in either order.
  if (p.in.empty()) return std::string("no zine given");
  if (p.out.empty()) return std::string("no output given: -o ") + outName;
  return std::nullopt;
}

// Turns replaceFile's error number into an Error, which lets the catch in unpackZineFile clear up
// after a failed write.
void writeText(const fs::path& path, const std::string& text) {
  if (int e = files::replaceFile(path.string(), std::string_view(text)))
    throw Error("could not write " + path.string() + ": " + files::systemReason(e));
}

}  // namespace

// Photos are gathered and previews drawn before the target is opened for writing, so a failure in
// those steps leaves an existing file as it was. Returns the size of the document in bytes.
std::uintmax_t writeZineFile(const native::ZineFolder& folder, const fs::path& target, long long now) {
  const model::Zine& zine = folder.zine;
  std::vector<std::vector<std::uint8_t>> kept;
  for (const model::Photo& p : zine.bank) {
    std::optional<std::vector<std::uint8_t>> bytes = folder.keptBytes(p.id);
    // A photo whose file could not be read has nothing to carry: the file would lose it.
    if (!bytes) throw Error("photo " + p.name + " could not be read, and the file would lose it");
    // One entry for each photo, in bank order; unpackZineFile pairs photos with bank entries by
    // that position.
    kept.push_back(std::move(*bytes));
  }
  // These spans point into kept, which must not change or go away while they are in use.
  const std::vector<std::span<const std::uint8_t>> photos(kept.begin(), kept.end());
  const json settings = editor::withDefaults(json::object(), "");
  output::ZinePreviews previews;
  // The order matters: the plan says what to draw, keep stores the results, and only then can
  // thumbnail, cover and pages hand them out.
  const output::PreviewPlan plan = previews.plan(zine, settings);
  previews.keep(plan, drawZinePreviews(zine, folder.images, folder.source(), plan, settings));
  const json manifest = output::zineManifest(zine, now, previews.thumbnail(), previews.cover());
  const output::PdfDocument doc = output::zineDocument(manifest, zine.name, now, photos, previews.pages(plan));
  const int e = files::replaceFile(target.string(), [&](int fd) {
    int failure = 0;
    // The callback has no way to stop the walk, so after a failed write the remaining chunks are
    // passed over and the first error is the one reported.
    doc.forEachChunk([&](std::span<const std::uint8_t> chunk) {
      if (!failure) failure = files::writeAll(fd, chunk.data(), chunk.size());
    });
    return failure;
  });
  if (e) throw Error("could not write " + target.string() + ": " + files::systemReason(e));
  return doc.size();
}

// Nothing is written until the file has been read and dir accepted, so a damaged file leaves no
// folder behind.
void unpackZineFile(const fs::path& file, const fs::path& dir, long long now) {
  output::ZineContents contents;
  model::Zine zine;
  try {
    contents = output::zineRead(native::rangeFile(file.string()), true);
    // These keys are dropped before the manifest is read as a zine; the card written below starts
    // with "th" and "tc" empty.
    for (const char* key : {"th", "tc", "info"}) contents.manifest.erase(key);
    model::Random rnd(randomChars(24));
    model::ReadOptions options;
    // options only points to rnd, which therefore has to live until readManifest returns.
    options.rnd = &rnd;
    // Calling front on an empty list is undefined, hence the test for no fonts.
    options.font = model::fonts().empty() ? "" : model::fonts().front().family;
    zine = model::readManifest(contents.manifest, options);
  } catch (const Error& e) {
    throw Error(tx("Could not open project:") + " " + e.what());
  }
  // The loop below takes photos by the index of their bank entry: three entries with two photos
  // would read past the end.
  if (zine.bank.size() != contents.photos.size()) throw Error(tx("Could not open project:") + " " + tx("the file is damaged"));

  std::error_code ec;
  // Noted before anything is created, because the cleanup must know whether dir itself was already
  // there.
  const bool existed = fs::exists(dir, ec);
  if (existed && (!fs::is_directory(dir, ec) || !fs::is_empty(dir, ec)))
    throw Error(dir.string() + " exists and is not an empty folder");
  try {
    fs::create_directories(dir / "p", ec);
    if (ec) throw Error(ec.message() + ": " + dir.string());
    for (std::size_t i = 0; i < zine.bank.size(); ++i) {
      model::Photo& p = zine.bank[i];
      const fs::path name = keptName(dir / "p", p.id, p.type);
      if (int e = files::replaceFile((dir / "p" / name).string(), contents.photos[i]))
        throw Error("could not write " + (dir / "p" / name).string() + ": " + files::systemReason(e));
      // The bare file name without its folder, so the zine folder can be moved.
      p.f = name.string();
      p.o.reset();
    }
    // Built after the loop so that it sees the file names set there.
    json manifest = model::manifestJson(zine, now);
    // A zine that brings an id keeps it; only one without gets a new one.
    if (!manifest.contains("id")) {
      model::Random ids(randomChars(24));
      manifest["id"] = model::zid(now, ids);
    }
    const json card = {{"n", manifest["name"]}, {"m", now}, {"th", ""}, {"tc", ""}, {"inf", model::summaryJson(zine)}};
    writeText(dir / "card.json", card.dump());
    // The manifest last: a folder without it is no zine, however far the rest got.
    writeText(dir / "zine.json", manifest.dump());
  } catch (...) {
    // Half a zine folder is worse than none: what was made here goes again.
    std::error_code ignored;
    // A folder that was there before was empty, so all its entries were made here: they go and the
    // folder stays. Otherwise dir goes as a whole, though parent folders made on the way to it
    // remain.
    if (existed) {
      for (const auto& entry : fs::directory_iterator(dir, ignored)) fs::remove_all(entry.path(), ignored);
    } else {
      fs::remove_all(dir, ignored);
    }
    // Passes on the error that stopped the unpacking, with its type unchanged.
    throw;
  }
}

int runPack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Paths p;
  static const char* usage =
      "usage: quirefold pack ZINE -o OUT.zine\n"
      "  Writes the zine as one .zine project file: a PDF any viewer shows (one preview page\n"
      "  per side) that carries the zine and its photos for Quirefold to open again.\n";
  // Both lambdas share p: the first fills it and the second reads it, so the parsing has to come
  // first.
  return runDrawingCommand(
      "pack", usage, err, [&] { return parse(args, p, "OUT.zine"); },
      [&] {
        const native::ZineFolder folder = native::readZineFolder(p.in.string());
        // A photo that does not decode still travels; one whose file is gone stops the pack.
        for (const auto& problem : folder.problems) out << "quirefold pack: " << problem << "\n";
        const std::uintmax_t size = writeZineFile(folder, p.out, nowMs());
        out << p.out.string() << ": " << folder.zine.bank.size()
            << (folder.zine.bank.size() == 1 ? " photo, " : " photos, ") << size << " bytes\n";
        return 0;
      });
}

int runUnpack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Paths p;
  static const char* usage =
      "usage: quirefold unpack FILE.zine -o DIR\n"
      "  Makes a zine folder (zine.json, card.json and p/) from a .zine project file; DIR must\n"
      "  be missing or empty.\n";
  return runDrawingCommand(
      "unpack", usage, err, [&] { return parse(args, p, "DIR"); },
      [&] {
        // Throws on failure, so the path is printed only for a finished folder.
        unpackZineFile(p.in, p.out, nowMs());
        out << p.out.string() << "\n";
        return 0;
      });
}

}  // namespace qf::cli
