#pragma once
// `quirefold add`: takes photo files and folders into a zine folder's
// Pictures the way dropping them on the window does, for the formats the
// native decoders read: JPEG, PNG and WebP kept as read, HEIF images, TIFF
// pages and PDF pages converted.
#include <ostream>
#include <string>
#include <vector>

namespace qf::cli {

// quirefold add ZINE PATHS… [--all-pages] [--dpi D]  (ZINE: a zine folder or
// its zine.json; PATHS: files or folders, folders walked with hidden entries
// left out; --all-pages: every page of a PDF longer than 60 pages, which the
// window would ask about; --dpi: the resolution PDF pages are drawn at)
// One line per file on out: added, skipped as already there, or not added
// with the reason. Exit status: 0 all went in (or were already there),
// 1 some could not be added or the zine cannot be read or written, 2 bad
// arguments.
int runAdd(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// What `quirefold add --help` prints.
std::string addUsage();

}  // namespace qf::cli
