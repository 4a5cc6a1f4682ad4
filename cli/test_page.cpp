/*
 * Draws the printer test page with cairo, packs it as a JPEG and writes it as a one-page PDF.
 * runTestPage gives runDrawingCommand two closures that share one Request: parse fills it and
 * writeTestPage reads it, so parsing has to come first. The PDF is built whole in memory before
 * replaceFile is called, so a failure while drawing or encoding leaves the output file untouched.
 */
#include "cli/test_page.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/drawing_command.h"
#include "engine/editor/settings.h"
#include "engine/error.h"
#include "engine/output/export_plan.h"
#include "engine/output/pdf_writer.h"
#include "engine/output/test_page.h"
#include "native/cairo_painter.h"
#include "native/files/replace_file.h"
#include "native/files/system_reason.h"
#include "native/font_library.h"
#include "native/jpeg_encode.h"
#include "native/png.h"
#include "native/zine_folder.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: quirefold export --test-page [ZINE] -o OUT.pdf\n"
    "  on the paper of the zine's first sheet, or on the default paper (portrait) without one\n";

struct Request {
  fs::path zine;
  fs::path out;
};

// Answers the mistake to show, or nullopt once r has an output; the zine may stay empty.
std::optional<std::string> parse(const std::vector<std::string>& args, Request& r) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--test-page") continue;
    if (a == "-o" || a == "--output") {
      auto v = valueAfter(args, i);
      if (!v || v->empty()) return a + " needs a file name";
      r.out = *v;
    } else if (auto mistake = takeZine(a, r.zine)) {
      return mistake;
    }
  }
  if (r.out.empty()) return "no output given: -o OUT.pdf";
  return std::nullopt;
}

int writeTestPage(const Request& r, std::ostream& out) {
  const nlohmann::json settings = editor::withDefaults(nlohmann::json::object(), "");
  std::optional<native::ZineFolder> folder;
  if (!r.zine.empty()) folder = native::readZineFolder(r.zine.string(), settings["mpx"].get<double>());
  // A zine without sheets is treated like no zine: sheet is null. Otherwise the pointer looks into
  // folder, which has to live until testPage has used it.
  const model::Sheet* sheet = folder && !folder->zine.sheets.empty() ? &folder->zine.sheets.front() : nullptr;
  const output::TestPage page = output::testPage(sheet, settings, "");
  const output::ExportPlan plan = output::preDrawnPlan({{page.w, page.h, page.pw, page.ph}}, page.name);
  const output::PlannedPage& planned = plan.pages.front();

  native::Surface surface = native::makeSurface(page.w, page.h);
  {
    // The block ends before the surface is encoded: the painter goes first, then the context, then
    // the fonts the painter points to, while the surface lives on.
    native::FontLibrary fonts(drawingFonts());
    CairoContext cr(surface.get());
    native::CairoPainter p(cr.get(), &fonts);
    output::drawTestPage(p, page);
  }
  output::PageImage image;
  // Rounded, not cut off: 0.29 * 100 is slightly under 29 as a double, and a plain cast would give
  // 28.
  image.jpeg = native::encodeJpeg(surface.get(), static_cast<int>(std::lround(planned.quality * 100)));
  image.w = page.w;
  image.h = page.h;
  image.pageW = planned.pageW;
  image.pageH = planned.pageH;
  const std::vector<std::uint8_t> bytes = output::pdfBytes(std::span<const output::PageImage>(&image, 1));
  if (int failure = files::replaceFile(r.out.string(), std::span<const std::uint8_t>(bytes)))
    throw Error("cannot write " + r.out.string() + ": " + files::systemReason(failure));
  out << r.out.string() << ": " << page.name << ", " << bytes.size() << " bytes\n";
  return 0;
}

}  // namespace

int runTestPage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Request r;
  return runDrawingCommand(
      "export", kUsage, err, [&] { return parse(args, r); }, [&] { return writeTestPage(r, out); });
}

}  // namespace qf::cli
