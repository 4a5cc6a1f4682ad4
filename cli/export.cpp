#include "cli/export.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/drawing_command.h"
#include "cli/test_page.h"
#include "engine/draw/side_drawing.h"
#include "engine/editor/settings.h"
#include "engine/error.h"
#include "engine/output/export_plan.h"
#include "engine/output/export_settings.h"
#include "engine/output/export_side.h"
#include "engine/output/pdf_writer.h"
#include "native/cairo_painter.h"
#include "native/files/replace_file.h"
#include "native/files/system_reason.h"
#include "native/filtered_pictures.h"
#include "native/font_library.h"
#include "native/jpeg_encode.h"
#include "native/png.h"
#include "native/side_pictures.h"
#include "native/side_rasters.h"
#include "native/threads/in_order.h"
#include "native/threads/thread_pool.h"
#include "native/zine_folder.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: quirefold export ZINE -o OUT.pdf [--dpi D] [--sheet N]... [--fit] [--bleed MM]\n"
    "       quirefold export --test-page [ZINE] -o OUT.pdf\n"
    "  ZINE: a zine folder (with zine.json and p/), its zine.json or a .zine file; sheets count from 1,\n"
    "  all by default\n"
    "  --fit: fit each side inside the printable area (margins as the settings' defaults), with --bleed MM\n";

struct Request {
  fs::path zine;
  fs::path out;
  std::optional<double> dpi;
  std::vector<int> sheets;  // from 1
  bool fit = false;
  std::optional<double> bleed;
  output::Destination destination = output::Destination::Save;
  bool* duplex = nullptr;
};

std::optional<std::string> parse(const std::vector<std::string>& args, Request& r) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&] { return valueAfter(args, i); };
    if (a == "--sheet") {
      auto n = numberIn(value(), 1, 100000);
      if (!n || *n != std::floor(*n)) return "--sheet needs a number from 1";
      r.sheets.push_back(static_cast<int>(*n));
    } else if (a == "--dpi") {
      r.dpi = numberIn(value(), 10, 1200);
      if (!r.dpi) return "--dpi needs a number from 10 to 1200";
    } else if (a == "--bleed") {
      r.bleed = numberIn(value(), 0, 20);
      if (!r.bleed) return "--bleed needs millimetres from 0 to 20";
    } else if (a == "--fit") {
      r.fit = true;
    } else if (a == "-o" || a == "--output") {
      auto v = value();
      if (!v || v->empty()) return a + " needs a file name";
      r.out = *v;
    } else if (auto mistake = takeZine(a, r.zine)) {
      return mistake;
    }
  }
  if (r.zine.empty()) return "no zine given";
  if (r.out.empty()) return "no output given: -o OUT.pdf";
  return std::nullopt;
}

// How much the rasters of the sides drawn at once may take, and how much of
// the pictures decoded for later sides may stay meanwhile.
constexpr std::size_t kSidesInFlightBytes = std::size_t{96} << 20;
constexpr std::size_t kKeptPictureBytes = std::size_t{128} << 20;

// One planned page drawn, encoded and its raster given back for the next,
// so that only the JPEGs stay in memory however many pages there are.
output::PageImage drawPage(const output::PlannedPage& page, const model::Zine& zine, double dpi,
                           const output::ExportSettings& es, const draw::ImageTable& images,
                           const native::ImageSource& source, native::FontLibrary& fonts,
                           native::PreparedLooks& looks, native::SideRasters& rasters) {
  native::Surface surface = rasters.take(page.w, page.h);
  {
    CairoContext cr(surface.get());
    if (page.blank()) {
      cairo_set_source_rgb(cr.get(), 1, 1, 1);
      cairo_paint(cr.get());
    } else {
      // The side's filtered copies live until it is drawn.
      native::FilteredPictures filtered(source, looks);
      native::CairoPainter p(cr.get(), &fonts);
      p.setImages(filtered.source());
      output::drawExportSide(p, zine, page.sheet, page.side, dpi, es, images, 0, filtered.options());
    }
  }
  output::PageImage image;
  image.jpeg = native::encodeJpeg(surface.get(), static_cast<int>(std::lround(page.quality * 100)));
  rasters.giveBack(std::move(surface));
  image.w = page.w;
  image.h = page.h;
  image.pageW = page.pageW;
  image.pageH = page.pageH;
  return image;
}

// Every page drawn and encoded, several at once on the cores, each from the
// pictures at the scale it draws them; the pages come out in the plan's
// order, the same bytes whatever the number of threads.
std::vector<output::PageImage> drawPages(const output::ExportPlan& plan, const model::Zine& zine,
                                         const output::ExportSettings& es, const native::ZineFolder& folder,
                                         std::ostream& out) {
  std::vector<native::PictureNeeds> needs;
  std::size_t largest = 1;
  for (const auto& page : plan.pages) {
    largest = std::max(largest, static_cast<std::size_t>(page.w) * static_cast<std::size_t>(page.h) * 4);
    if (page.blank()) needs.emplace_back();
    else
      needs.push_back(native::pictureNeeds(folder.images, [&](native::CairoPainter& p) {
        output::drawExportSide(p, zine, page.sheet, page.side, es.dpi, es, folder.images, 0);
      }));
  }
  native::SidePictures pictures(folder, std::move(needs), kKeptPictureBytes);
  native::FontLibrary fonts(drawingFonts());
  native::PreparedLooks looks;
  native::SideRasters rasters;
  native::ThreadPool pool;
  std::vector<output::PageImage> pages;
  pages.reserve(plan.pages.size());
  native::inOrder(
      plan.pages.size(), std::clamp<std::size_t>(kSidesInFlightBytes / largest, 1, pool.size()),
      [&](std::size_t i) {
        auto held = std::make_shared<native::SidePictures::Held>(pictures.start(i, pool));
        return pool.submit([&, i, held] {
          // Markup pictures are few and small: the folder holds them decoded.
          native::ImageSource photos = native::SidePictures::source(*held);
          native::ImageSource source = [&folder, photos](const draw::ImageRef& ref, double w, double h) {
            cairo_surface_t* markup = folder.markupPicture(ref.id);
            return markup ? markup : photos(ref, w, h);
          };
          return drawPage(plan.pages[i], zine, es.dpi, es, folder.images, source, fonts, looks, rasters);
        });
      },
      [&](std::size_t i, output::PageImage image) {
        pictures.finish(i);
        pages.push_back(std::move(image));
      });
  // The photos were only checked by their headers: one that does not decode
  // is said now, as the ones that could not be read were at first.
  for (const auto& [id, reason] : pictures.failures())
    for (const model::Photo& ph : zine.bank)
      if (ph.id == id) out << "quirefold export: " << ph.f.value_or(ph.name) << ": " << reason << "\n";
  return pages;
}

int exportPdf(const Request& r, std::ostream& out) {
  // The command line has no settings of its own: their defaults.
  nlohmann::json settings = editor::withDefaults(nlohmann::json::object(), "");
  // Every photo is decoded for drawing anyway: only its header is read first.
  const native::ZineFolder folder = native::readZineFolder(r.zine.string(), settings["mpx"].get<double>(), false);
  for (const auto& problem : folder.problems) out << "quirefold export: " << problem << "\n";
  const model::Zine& zine = folder.zine;

  if (r.dpi) settings["dpi"] = *r.dpi;
  settings["mgOn"] = r.fit;
  if (r.bleed) settings["bl"] = *r.bleed;
  const output::ExportSettings es = output::exportSettings(settings);

  std::vector<int> sheets;
  for (int n : r.sheets) {
    checkSheetNumber(zine, n);
    sheets.push_back(n - 1);
  }
  // Sheets print in the zine's order however they were listed.
  std::sort(sheets.begin(), sheets.end());
  sheets.erase(std::unique(sheets.begin(), sheets.end()), sheets.end());
  if (sheets.empty())
    for (size_t i = 0; i < zine.sheets.size(); ++i) sheets.push_back(static_cast<int>(i));

  const output::ExportPlan plan = output::exportPlan(zine, sheets, r.destination, es.dpi, "");
  if (r.duplex) *r.duplex = plan.duplex;
  for (const auto& page : plan.pages)
    if (page.w < 1 || page.h < 1 || static_cast<double>(page.w) * page.h > 400e6)
      throw Error("a page would be too large at this resolution");

  const std::vector<output::PageImage> pages = drawPages(plan, zine, es, folder, out);

  // Whole or not at all: a failed export never leaves half a file under the
  // name asked for.
  const output::PdfDocument doc = output::pdfDocument(std::span<const output::PageImage>(pages));
  const int failure = files::replaceFile(r.out.string(), [&doc](int fd) {
    int err = 0;
    doc.forEachChunk([&](std::span<const std::uint8_t> chunk) {
      if (!err) err = files::writeAll(fd, chunk.data(), chunk.size());
    });
    return err;
  });
  if (failure) throw Error("cannot write " + r.out.string() + ": " + files::systemReason(failure));
  out << r.out.string() << ": " << pages.size() << (pages.size() == 1 ? " page, " : " pages, ") << doc.size()
      << " bytes\n";
  return 0;
}

}  // namespace

int runExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (std::find(args.begin(), args.end(), "--test-page") != args.end()) return runTestPage(args, out, err);
  return runExportFor(args, out, err, output::Destination::Save, nullptr);
}

int runExportFor(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 output::Destination destination, bool* duplex) {
  Request r;
  r.destination = destination;
  r.duplex = duplex;
  return runDrawingCommand(
      "export", kUsage, err, [&] { return parse(args, r); }, [&] { return exportPdf(r, out); });
}

}  // namespace qf::cli
