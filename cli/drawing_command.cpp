/*
 * Gives the drawing subcommands their shared steps: reading option values, taking the zine
 * argument, choosing fonts and turning mistakes into exit statuses. A command's parse callback
 * uses valueAfter, numberIn and takeZine to fill its request. runDrawingCommand calls run only
 * when parse reports no mistake.
 */
#include "cli/drawing_command.h"

#include <cstdlib>
#include <exception>

#include "engine/error.h"
#include "host/assets/built_in_fonts.h"

namespace qf::cli {

std::optional<std::string> valueAfter(const std::vector<std::string>& args, size_t& i) {
  if (i + 1 >= args.size()) return std::nullopt;
  return args[++i];
}

std::optional<double> numberIn(const std::optional<std::string>& v, double lo, double hi) {
  if (!v || v->empty()) return std::nullopt;
  char* end = nullptr;
  double d = std::strtod(v->c_str(), &end);
  // Written as a negated range so that NaN, which strtod reads from "nan", is refused too: every
  // comparison with NaN is false.
  if (end == v->c_str() || *end || !(d >= lo && d <= hi)) return std::nullopt;
  return d;
}

std::optional<std::string> takeZine(const std::string& arg, std::filesystem::path& zine) {
  if (!arg.empty() && arg[0] == '-') return "unknown option " + arg;
  if (!zine.empty()) return "only one zine at a time";
  zine = arg;
  return std::nullopt;
}

void checkSheetNumber(const model::Zine& zine, int n) {
  // Only the upper end is checked here; callers rule out numbers below 1 themselves.
  if (n > static_cast<int>(zine.sheets.size()))
    throw Error("the zine has " + std::to_string(zine.sheets.size()) + " sheet(s)");
}

native::FontFiles drawingFonts() {
  if (const char* env = std::getenv("QF_FONT_DIR"); env && *env) return native::fontFilesIn(env);
  return host::builtInFonts();
}

int runDrawingCommand(std::string_view name, const char* usage, std::ostream& err,
                      const std::function<std::optional<std::string>()>& parse, const std::function<int()>& run) {
  if (auto mistake = parse()) {
    err << "quirefold " << name << ": " << *mistake << "\n" << usage;
    return 2;
  }
  try {
    return run();
  } catch (const std::exception& e) {
    err << "quirefold " << name << ": " << e.what() << "\n";
    return 1;
  }
}

}  // namespace qf::cli
