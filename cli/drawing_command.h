#pragma once
// What `render` and `export` share: one zine folder named on the command
// line, options with numeric values, the two exit statuses for a mistake, and
// a cairo context that is released however the drawing ends.
#include <cairo.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/zine.h"
#include "native/font_library.h"

namespace qf::cli {

// The argument after args[i], moving i onto it; nullopt at the end.
std::optional<std::string> valueAfter(const std::vector<std::string>& args, size_t& i);

// A number written whole in v (C locale) and inside [lo, hi]; nullopt for
// none, an empty text, trailing characters or one out of range.
std::optional<double> numberIn(const std::optional<std::string>& v, double lo, double hi);

// An argument no option of the command took: an unknown option, the zine,
// or a second zine. Answers the usage mistake, if any.
std::optional<std::string> takeZine(const std::string& arg, std::filesystem::path& zine);

// Throws qf::Error when the zine has fewer sheets than the 1-based number n.
void checkSheetNumber(const model::Zine& zine, int n);

// Where native drawing finds the type faces: the folder $QF_FONT_DIR names,
// else the page's own built into the program.
native::FontFiles drawingFonts();

// Runs one subcommand: a usage mistake from `parse` answers 2 with the usage
// text after it, an exception from `run` answers 1; every line on err starts
// "quirefold NAME: ".
int runDrawingCommand(std::string_view name, const char* usage, std::ostream& err,
                      const std::function<std::optional<std::string>()>& parse, const std::function<int()>& run);

// A cairo context on a surface, destroyed with this object.
class CairoContext {
 public:
  explicit CairoContext(cairo_surface_t* surface) : cr_(cairo_create(surface)) {}
  ~CairoContext() { cairo_destroy(cr_); }
  CairoContext(const CairoContext&) = delete;
  CairoContext& operator=(const CairoContext&) = delete;
  cairo_t* get() const { return cr_; }

 private:
  cairo_t* cr_;
};

}  // namespace qf::cli
