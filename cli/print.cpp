/*
 * Prints a zine by exporting it to a PDF in a temporary folder, reading that PDF back and drawing
 * its pages again at paper size. The result goes either to the file the user named or, through a
 * second temporary file, to CUPS. runPrint hands two steps to runDrawingCommand: parse fills the
 * Request, and print then works from it. The paper and two-sided values come from the first page's
 * size and are reported the same way for both outputs.
 */
#include "cli/print.h"

#include <cups/cups.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>

#include "cli/drawing_command.h"
#include "cli/export.h"
#include "engine/error.h"
#include "native/files/read_file.h"
#include "native/files/replace_file.h"
#include "native/files/system_reason.h"
#include "native/print_pages.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: quirefold print ZINE [--printer NAME] [--duplex long|short|none] [--to-file OUT.pdf]\n"
    "  every sheet, on the default printer unless named; two-sided as the sheets need unless --duplex says\n";

// An empty field means the option was not given. After parse succeeds, zine is set and at most one
// of printer and toFile is.
struct Request {
  fs::path zine;
  std::string printer;
  std::string duplex;  // empty: as the sheets need
  fs::path toFile;
};

// Gives the usage mistake as text, or nothing when r is complete. Reading starts at 1 because
// args[0] is the command's own name. An option given twice keeps its last value.
std::optional<std::string> parse(const std::vector<std::string>& args, Request& r) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--printer") {
      auto v = valueAfter(args, i);
      if (!v || v->empty()) return "--printer needs a printer's name";
      r.printer = *v;
    } else if (a == "--duplex") {
      auto v = valueAfter(args, i);
      if (!v || (*v != "long" && *v != "short" && *v != "none")) return "--duplex needs long, short or none";
      r.duplex = *v;
    } else if (a == "--to-file") {
      auto v = valueAfter(args, i);
      if (!v || v->empty()) return "--to-file needs a file name";
      r.toFile = *v;
    } else if (auto mistake = takeZine(a, r.zine)) {
      return mistake;
    }
  }
  if (r.zine.empty()) return "no zine given";
  if (!r.printer.empty() && !r.toFile.empty()) return "--printer and --to-file exclude each other";
  return std::nullopt;
}

// A folder of this run's own for the files on their way to the printer.
class WorkFolder {
 public:
  WorkFolder() {
    GError* error = nullptr;
    // GLib replaces the X's with a unique name and creates the folder. The returned text belongs
    // to the caller, hence the copy into path_ and the g_free.
    gchar* dir = g_dir_make_tmp("quirefold-print-XXXXXX", &error);
    if (!dir) {
      std::string reason = error->message;
      g_error_free(error);
      throw Error("cannot make a temporary folder: " + reason);
    }
    path_ = dir;
    g_free(dir);
  }
  ~WorkFolder() {
    // The error_code form does not report a failed removal by throwing, which from a destructor
    // would end the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, possibly while the other object still uses
  // it.
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void writeFile(const native::PrintPages& pages, const fs::path& file) {
  if (int failure = files::replaceFile(file.string(), [&pages](int fd) { return native::writePrinted(pages, fd); }))
    throw Error("cannot write " + file.string() + ": " + files::systemReason(failure));
}

int print(const Request& r, std::ostream& out, std::ostream& err) {
  // Lives until print returns or throws, so the exported and printed PDFs are removed on every way
  // out.
  WorkFolder work;
  const fs::path exported = work.path() / "export.pdf";
  bool twoSided = false;
  // Takes the export's own messages, so that out carries just the one line about the print.
  std::ostringstream said;
  if (int status = runExportFor({"export", r.zine.string(), "-o", exported.string()}, said, err,
                                output::Destination::Print, &twoSided))
    return status;
  std::vector<std::uint8_t> bytes;
  if (int failure = files::readFile(exported.string(), bytes))
    throw Error("cannot read the export: " + files::systemReason(failure));
  // The pages are built over a view of bytes, not a copy made here, so bytes must stay alive and
  // unchanged while pages is used.
  const native::PrintPages pages{std::span<const std::uint8_t>(bytes)};
  const std::string sides = sidesFor(r.duplex, twoSided, pages.width(0), pages.height(0));
  const std::string media = mediaFor(pages.width(0), pages.height(0));
  const std::string count = std::to_string(pages.count()) + (pages.count() == 1 ? " page" : " pages");

  if (!r.toFile.empty()) {
    writeFile(pages, r.toFile);
    out << r.toFile.string() << ": " << count << ", " << media << ", " << sides << "\n";
    return 0;
  }
  std::string printer = r.printer;
  if (printer.empty()) {
    // CUPS answers null when no default printer is set. Its text is copied at once, as CUPS owns
    // the buffer.
    const char* fallback = cupsGetDefault();
    if (!fallback) throw Error("no default printer: name one with --printer NAME, or write --to-file OUT.pdf");
    printer = fallback;
  }
  const fs::path printed = work.path() / "printed.pdf";
  writeFile(pages, printed);
  cups_option_t* options = nullptr;
  int n = 0;
  // Each call may move the option array and returns the new count, so both n and options must be
  // carried from one call to the next and into cupsFreeOptions.
  n = cupsAddOption("media", media.c_str(), n, &options);
  n = cupsAddOption("sides", sides.c_str(), n, &options);
  // The pages are exactly the paper's size: nothing may scale them.
  n = cupsAddOption("print-scaling", "none", n, &options);
  const std::string title = r.zine.stem().string();
  // CUPS numbers jobs from 1 and answers 0 for a failure.
  const int job = cupsPrintFile(printer.c_str(), printed.c_str(), title.c_str(), n, options);
  cupsFreeOptions(n, options);
  if (job == 0) throw Error("the printer " + printer + " refused the job: " + cupsLastErrorString());
  out << printer << ": job " << job << ", " << count << ", " << media << ", " << sides << "\n";
  return 0;
}

}  // namespace

std::string sidesFor(const std::string& duplex, bool twoSided, double w, double h) {
  if (duplex == "long") return "two-sided-long-edge";
  if (duplex == "short") return "two-sided-short-edge";
  if (duplex == "none" || !twoSided) return "one-sided";
  // Landscape A4, 842 × 595 points, turns on its short edge; a square page counts as portrait.
  return w > h ? "two-sided-short-edge" : "two-sided-long-edge";
}

std::string mediaFor(double w, double h) {
  // Hundredths of a millimetre, as PWG sizes are given.
  const auto hmm = [](double pt) { return static_cast<int>(std::lround(pt * 2540 / 72)); };
  // The shorter side goes in as the width, so landscape A4 finds the same entry as portrait:
  // 595.28 points become 21000 and 841.89 become 29700. Rounding rather than cutting keeps tiny
  // fractions from losing a unit.
  const pwg_media_t* media = pwgMediaForSize(hmm(std::min(w, h)), hmm(std::max(w, h)));
  if (!media || !media->pwg) throw Error("no paper size for this page");
  return media->pwg;
}

int runPrint(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Request r;
  return runDrawingCommand(
      "print", kUsage, err, [&] { return parse(args, r); }, [&] { return print(r, out, err); });
}

}  // namespace qf::cli
