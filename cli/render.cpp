/*
 * Draws one side of a sheet, or one page of it, into a PNG file or a JSON list of drawing
 * operations. parse turns the arguments into a Request and render does the rest: it reads the
 * zine, finds the side or panel, works out the size in pixels and draws. Both outputs go through
 * the same drawOn call with a different painter, so the list describes what the picture would
 * show.
 */
#include "cli/render.h"

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/drawing_command.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/side_drawing.h"
#include "engine/editor/settings.h"
#include "engine/error.h"
#include "engine/model/reading_order.h"
#include "native/cairo_painter.h"
#include "native/filtered_pictures.h"
#include "native/font_library.h"
#include "native/files/replace_file.h"
#include "native/files/system_reason.h"
#include "native/png.h"
#include "native/zine_folder.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: quirefold render ZINE [--sheet S] (--side N | --page LABEL) [--dpi D] [--placeholders]\n"
    "                        (-o OUT.png | --list OUT.json)\n"
    "  ZINE: a zine folder (with zine.json and p/), its zine.json or a .zine file; sheets and sides\n"
    "  count from 1\n"
    "  --placeholders: empty frames drawn as in the editor; --list: the draw list instead of pixels\n";

std::optional<int> wholeNumber(const std::string& s) {
  // Six digits at most keep stoi inside the range of int. Signs, spaces and an empty text are
  // refused, while "007" is read as 7.
  if (s.empty() || s.size() > 6) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoi(s);
}

// After parse succeeds, exactly one of side and page is set, and exactly one of out and list.
// Sheet and side count from 1 here; render turns them into indexes from 0.
struct Request {
  fs::path zine;
  int sheet = 1;
  std::optional<int> side;
  std::optional<std::string> page;
  double dpi = 150;
  bool placeholders = false;
  fs::path out;
  fs::path list;
};

// A usage mistake as one line, or the request.
std::optional<std::string> parse(const std::vector<std::string>& args, Request& r) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&] { return valueAfter(args, i); };
    if (a == "--sheet" || a == "--side") {
      auto v = value();
      // A missing value and a malformed one both end as an empty n, so they share one message.
      // Below, emplace makes the optional side hold a number and gives a reference to it, which
      // lets one assignment serve both options.
      auto n = v ? wholeNumber(*v) : std::nullopt;
      if (!n || *n < 1) return a + " needs a number from 1";
      (a == "--sheet" ? r.sheet : r.side.emplace()) = *n;
    } else if (a == "--page") {
      auto v = value();
      if (!v || v->empty()) return "--page needs a page label";
      r.page = *v;
    } else if (a == "--dpi") {
      auto d = numberIn(value(), 10, 1200);
      if (!d) return "--dpi needs a number from 10 to 1200";
      r.dpi = *d;
    } else if (a == "-o" || a == "--output" || a == "--list") {
      auto v = value();
      if (!v || v->empty()) return a + " needs a file name";
      (a == "--list" ? r.list : r.out) = *v;
    } else if (a == "--placeholders") {
      r.placeholders = true;
    } else if (auto mistake = takeZine(a, r.zine)) {
      return mistake;
    }
  }
  if (r.zine.empty()) return "no zine given";
  // Equal means both outputs were given or neither was; either is a mistake.
  if (r.out.empty() == r.list.empty()) return "give one output: -o OUT.png or --list OUT.json";
  if (r.side && r.page) return "--side and --page cannot go together";
  if (!r.side && !r.page) r.side = 1;
  return std::nullopt;
}

int render(const Request& r, std::ostream& out) {
  // The command line has no settings of its own: the default limit.
  const native::ZineFolder folder =
      native::readZineFolder(r.zine.string(), editor::setting(nlohmann::json::object(), "mpx").get<double>());
  // A photo that cannot be read draws as a missing one, as in the export.
  for (const auto& problem : folder.problems) out << "quirefold render: " << problem << "\n";
  const model::Zine& zine = folder.zine;
  const draw::ImageTable& images = folder.images;
  // Must come before the sheet is looked up, because the index below is used without a check of
  // its own.
  checkSheetNumber(zine, r.sheet);
  const int sheetIndex = r.sheet - 1;
  const model::Sheet& sheet = zine.sheets[static_cast<size_t>(sheetIndex)];

  // A panel of -1 stands for the whole side; a page found by its label sets both numbers.
  int side = 0, panel = -1;
  if (r.page) {
    for (const model::Page& pg : model::sheetPages(sheet, sheetIndex))
      if (pg.l == *r.page) {
        side = pg.si;
        panel = pg.i;
        break;
      }
    if (panel < 0) throw Error("sheet " + std::to_string(r.sheet) + " has no page \"" + *r.page + "\"");
  } else {
    side = *r.side - 1;
    // Only the upper end needs a test, since parse lets no side below 1 through.
    if (side >= static_cast<int>(sheet.sides.size()))
      throw Error("the sheet has " + std::to_string(sheet.sides.size()) + " side(s)");
  }

  int w = 0, h = 0;
  double px = 0;
  if (panel >= 0) {
    const model::PanelGeo g = model::pgGeo(sheet, side, panel);
    // The page's longer edge in pixels, from millimetres: 105 mm at 50 dpi gives 105 / 25.4 * 50,
    // about 206.7.
    px = std::max(g.w, g.h) / 25.4 * r.dpi;
    const draw::PageSurface size = draw::pageSize(sheet, side, panel, px);
    w = size.w;
    h = size.h;
  } else {
    const draw::SideSurface size = draw::renderSize(sheet, r.dpi);
    w = size.w;
    h = size.h;
  }
  // Multiplied as double, because the product of two large ints could overflow before the
  // comparison. A4 at 1200 dpi is about 139 million pixels and passes.
  if (w < 1 || h < 1 || static_cast<double>(w) * h > 400e6) throw Error("the picture would be too large");

  native::FontLibrary fonts(drawingFonts());
  // Declared before pictures, which is built on it, so that it is destroyed after it.
  native::PreparedLooks looks;
  native::FilteredPictures pictures(folder.source(), looks);
  draw::DrawOptions drawOptions;
  drawOptions.emptyPlaceholders = r.placeholders;
  drawOptions = pictures.options(drawOptions);
  // Takes any painter, so a recording one and a cairo one get the same calls.
  auto drawOn = [&](draw::Painter& p) {
    if (panel >= 0) return draw::pageCanvas(p, zine, sheetIndex, side, panel, px, false, false, drawOptions, {}, images);
    return draw::renderPage(p, zine, sheetIndex, side, r.dpi, 0, r.placeholders, images, drawOptions);
  };

  if (!r.list.empty()) {
    // Texts measured by the same fonts and shaping the pixels would use.
    native::Surface one = native::makeSurface(1, 1);
    CairoContext mcr(one.get());
    native::CairoPainter measurer(mcr.get(), &fonts);
    // The list calls back into measurer for text sizes, so measurer, its context and the fonts
    // must outlive it.
    draw::DrawList list([&](std::string_view t, const draw::TextStyle& st) { return measurer.measureText(t, st); });
    const draw::SideDrawn drawn = drawOn(list);
    nlohmann::json boxes = nlohmann::json::array();
    for (const auto& b : drawn.textBoxes) boxes.push_back({b.w, b.h});
    // list.json() is JSON text already and is joined in as it stands; the sizes are the pixels a
    // PNG would have.
    const std::string text = "{\"w\":" + std::to_string(w) + ",\"h\":" + std::to_string(h) +
                             ",\"boxes\":" + boxes.dump() + ",\"ops\":" + list.json() + "}\n";
    if (int err = files::replaceFile(r.list.string(), std::string_view(text)))
      throw Error("cannot write " + r.list.string() + ": " + files::systemReason(err));
    out << r.list.string() << ": " << list.ops().size() << " operations\n";
    return 0;
  }

  native::Surface surface = native::makeSurface(w, h);
  {
    // The inner block ends the painter and its context before the surface is written out.
    CairoContext cr(surface.get());
    native::CairoPainter p(cr.get(), &fonts);
    p.setImages(pictures.source());
    drawOn(p);
  }
  native::writePng(surface.get(), r.out.string());
  // The two escaped bytes are the multiplication sign in UTF-8.
  out << r.out.string() << ": " << w << " \xC3\x97 " << h << "\n";
  return 0;
}

}  // namespace

int runRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Request r;
  return runDrawingCommand(
      "render", kUsage, err, [&] { return parse(args, r); }, [&] { return render(r, out); });
}

}  // namespace qf::cli
