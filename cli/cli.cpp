/*
 * Takes a command line apart as far as its first word and hands it to the function that carries
 * out that subcommand. Only folds and papers are answered here, as aligned text from the model's
 * tables or, with --json, as a part of the engine's catalogue view. runCli checks the name with
 * isCliCommand before anything else, so the list in the header, the branches in runCli and the
 * usage text have to be kept in step.
 */
#include "cli/cli.h"

#include <malloc.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "cli/add.h"
#include "cli/fill.h"
#include "cli/export.h"
#include "cli/look.h"
#include "cli/fold_guide.h"
#include "cli/photos.h"
#include "cli/print.h"
#include "cli/render.h"
#include "cli/store_list.h"
#include "cli/versions.h"
#include "cli/zine_commands.h"
#include "cli/zine_file.h"
#include "engine/api/engine.h"
#include "engine/model/decimal_text.h"
#include "engine/model/folds.h"
#include "engine/model/instructions.h"
#include "engine/model/papers.h"
#include "engine/i18n/tx.h"

namespace qf::cli {
namespace {

// Code points, which is close enough to columns for these labels.
size_t width(std::string_view s) {
  // Counts the bytes that do not continue a UTF-8 sequence, those not of the form 10xxxxxx. "5↻"
  // is four bytes long but counts as 2.
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Whole values come out without decimals: a cut of the mini8 fold reads (1,1), not (1.00,1.00).
std::string number(double v) { return model::decimalText(v, 2); }

// Writes a heading with the fold's id, name and orientation, then for each variant its grid as
// printed, its cuts and its instructions. An orientation other than 'p' is shown as landscape.
void printFold(const model::Fold& f, std::ostream& out) {
  out << f.id << " \xE2\x80\x94 " << tx(f.n) << " (" << (f.o == 'p' ? tx("portrait") : tx("landscape")) << ")\n";
  for (size_t vi = 0; vi < f.v.size(); ++vi) {
    const model::Variant& v = f.v[vi];
    // The number in front is the variant's index from 0, the one that new takes as --variant.
    out << "  " << vi << "  " << tx(v.t) << "  (" << v.c << " \xC3\x97 " << v.r << ", "
        << (v.s.size() == 1 ? tx("one side") : tx("{0} sides", {std::to_string(v.s.size())})) << ")\n";
    // Measured over every side of the variant, so that the columns of Front and Back line up with
    // each other. A turned cell needs one more column for its arrow.
    size_t cellWidth = 0;
    for (const auto& s : v.s)
      for (const auto& c : s.cells) cellWidth = std::max(cellWidth, width(c.label) + (c.turn ? 1 : 0));
    for (size_t si = 0; si < v.s.size(); ++si) {
      const model::Side& s = v.s[si];
      if (v.s.size() > 1) out << "    " << (si == 0 ? tx("Front") : tx("Back")) << ":\n";
      for (int r = 0; r < v.r; ++r) {
        std::string line = "      ";
        for (int c = 0; c < v.c; ++c) {
          // The cells lie row by row, so a side must hold r × c of them: in a grid four wide, row
          // 1, column 2 is cell 6.
          const model::Cell& cell = s.cells[static_cast<size_t>(r * v.c + c)];
          std::string text = cell.label + (cell.turn ? "\xE2\x86\xBB" : "");  // ↻
          line += text;
          // Pads to the widest cell and adds two blanks. With a width of 2, "5↻" is followed by
          // two blanks and "6" by three. The subtraction cannot wrap below zero because cellWidth
          // was taken from these same cells, so a change to the text built above must also be made
          // in that measurement. The last column gets no padding, which keeps line ends free of
          // blanks.
          if (c + 1 < v.c) line += std::string(cellWidth - width(text) + 2, ' ');
        }
        out << line << "\n";
      }
      for (const auto& cut : s.cuts)
        out << "      " << tx("cut") << " (" << number(cut.x1) << "," << number(cut.y1) << ") \xE2\x80\x93 ("
            << number(cut.x2) << "," << number(cut.y2) << ")\n";
    }
    // Blanks at the end of the instructions are dropped before printing.
    std::string st = model::instructions(v, 'l');
    while (!st.empty() && st.back() == ' ') st.pop_back();
    out << "    " << st << "\n";
  }
}

// Two passes: the longest name sets the column, then each name is filled up to it plus two blanks.
// With Half Letter at 11, Letter gets 11 - 6 + 2 = 7. The length is counted in bytes, which equals
// columns only while the names are plain ASCII.
void printPapers(std::ostream& out) {
  size_t w = 0;
  for (const auto& p : model::papers()) w = std::max(w, p.name.size());
  for (const auto& p : model::papers())
    out << p.name << std::string(w - p.name.size() + 2, ' ') << model::writtenSize(p.shortSide, p.longSide, "mm")
        << "\n";
}

}  // namespace

// Compares the whole word, case included: the empty string, "--help" and "exports" are not
// commands.
bool isCliCommand(std::string_view sub) {
  return std::find(std::begin(cliCommands), std::end(cliCommands), sub) != std::end(cliCommands);
}

// The lines of photos come from photosUsage and are joined in the middle. A new subcommand needs
// its lines here as well as its name in cliCommands.
std::string cliUsage() {
  return "  quirefold folds [--json]\n"
         "      List the folds of the catalogue.\n"
         "  quirefold papers [--json]\n"
         "      List the paper sizes.\n"
         "  quirefold new --fold ID [--variant N] --paper NAME [--orientation p|l] [--name TEXT] [-o DIR]\n"
         "      Make a new zine folder (zine.json and p/) with one sheet of that fold and variant\n"
         "      (0 unless given; quirefold folds lists them).\n"
         "  quirefold info ZINE [--json]\n"
         "      Describe a zine: its sheets, its pages in reading order and its photos.\n"
         "  quirefold add ZINE PATH... [--from-photos QUERY] [--all-pages] [--dpi D] [--match-style]\n"
         "      Add photos (JPEG, PNG, WebP, HEIF, TIFF pages, PDF pages), and the photos of\n"
         "      folders, to a zine's Pictures; --from-photos adds the library's photos that\n"
         "      QUERY names (place:TEXT from:DATE to:DATE album:NAME, as photos find);\n"
         "      --match-style only those sharing one look.\n"
         "  quirefold fill ZINE [--by date|look|list] [--add-sheets] [--all-frames]\n"
         "      Place the zine's unused photos into its empty frames in reading order.\n"
         "  quirefold render ZINE [--sheet S] (--side N | --page LABEL) [--dpi D] [--placeholders]\n"
         "                  (-o OUT.png | --list OUT.json)\n"
         "      Draw one printed side, or one upright page, as the export draws it.\n"
         "  quirefold export ZINE -o OUT.pdf [--dpi D] [--sheet N]... [--fit] [--bleed MM]\n"
         "      Write the export PDF: every side of the sheets (all unless given) at D dpi\n"
         "      (200 unless given); --fit fits each side inside the printable area.\n"
         "  quirefold export --test-page [ZINE] -o OUT.pdf\n"
         "      Write the printer test page, on the paper of the zine's first sheet.\n"
         "  quirefold print ZINE [--printer NAME] [--duplex long|short|none] [--to-file OUT.pdf]\n"
         "      Print every sheet through CUPS (the default printer unless named), two-sided\n"
         "      as the sheets need unless --duplex says; --to-file writes what the printer gets.\n"
         "  quirefold store list [--json] [--store DIR]\n"
         "      List the zines kept in the store: name, id, sheets, pages, last saved.\n"
         "  quirefold pack ZINE -o OUT.zine\n"
         "      Write the zine as one .zine project file, a PDF with a preview page per side.\n"
         "  quirefold unpack FILE.zine -o DIR\n"
         "      Make a zine folder from a .zine project file.\n" +
         photosUsage() +
         "  quirefold looks [--json]\n"
         "      List the film looks and the settings a look takes.\n"
         "  quirefold look apply --look NAME [--strength S] IN OUT\n"
         "      Pass one picture through a look (its colour table and film process).\n"
         "  quirefold look cube --look NAME [--strength S] -o OUT.cube\n"
         "      Write a look's 33-point colour table as a .cube file for other photo tools.\n"
         "  quirefold fold-guide FOLD [--variant N] [--json]\n"
         "      The fold guide's steps with their captions, then the folded zine leaf by leaf from\n"
         "      the front cover: the pages on each leaf's two faces and their turn (0 upright).\n"
         "  quirefold versions ZINE [--json] [--restore N] [--store DIR]\n"
         "      List a stored zine's versions, newest first, or restore the N-th (the zine as\n"
         "      it is is kept as a version first). ZINE is its folder, its id or its name.\n"
         "  ZINE is a zine folder, its zine.json or a .zine file (add rewrites a .zine in one\n"
         "  step; the others only read it); sheets, sides and pages count from 1.\n";
}

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Emptiness is tested first because args[0] must not be read from an empty list; the message
  // then leaves the name out.
  if (args.empty() || !isCliCommand(args[0])) {
    err << "quirefold: unknown command" << (args.empty() ? "" : " " + args[0]) << "\n";
    return 2;
  }
  // Photos, their decoded pictures and the pages pass through memory several
  // megabytes at a time on several threads: from the system directly, so that
  // each goes back when freed rather than staying in a thread's heap (which
  // would count every thread's largest moment towards the peak).
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // The subcommands below get args whole, with their own name still in front, and parse their
  // options themselves. What passes all these branches is taken for folds or papers, and the end
  // of the function prints the papers for whatever is not folds. A name added to cliCommands
  // therefore needs its branch here.
  const std::string& sub = args[0];
  if (sub == "new") return runNew(args, out, err);
  if (sub == "info") return runInfo(args, out, err);
  if (sub == "add") return runAdd(args, out, err);
  if (sub == "fill") return runFill(args, out, err);
  if (sub == "render") return runRender(args, out, err);
  if (sub == "export") return runExport(args, out, err);
  if (sub == "print") return runPrint(args, out, err);
  if (sub == "store") return runStore(args, out, err);
  if (sub == "pack") return runPack(args, out, err);
  if (sub == "unpack") return runUnpack(args, out, err);
  if (sub == "photos") return runPhotos(args, out, err);
  if (sub == "looks") return runLooks(args, out, err);
  if (sub == "look") return runLook(args, out, err);
  if (sub == "fold-guide") return runFoldGuide(args, out, err);
  if (sub == "versions") return runVersions(args, out, err);
  bool asJson = false;
  // Starts behind the subcommand's name. All arguments are checked before anything is printed, so
  // a mistake leaves out empty.
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--json") {
      asJson = true;
    } else {
      err << "quirefold " << sub << ": unknown option " << args[i] << " (only --json)\n";
      return 2;
    }
  }
  if (asJson) {
    Engine engine;
    // The catalogue's keys are the subcommand names themselves, folds and papers, so sub picks the
    // part to print. With at, a missing key throws instead of printing null.
    auto catalogue = nlohmann::json::parse(engine.view("catalogue", "{}"));
    out << catalogue.at(sub).dump(2) << "\n";
    return 0;
  }
  if (sub == "folds") {
    // The blank line goes before each fold except the first, so the folds are set apart and the
    // output does not end with an empty line.
    bool first = true;
    for (const auto& f : model::folds()) {
      if (!first) out << "\n";
      first = false;
      printFold(f, out);
    }
  } else {
    printPapers(out);
  }
  return 0;
}

}  // namespace qf::cli
