#pragma once
// `quirefold photos`: the photo library from the command line. `index`
// builds or brings up to date the index of Pictures and the added folders;
// `find` lists the photos of a place, a span of dates or an album.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qf::cli {

// quirefold photos index [--folder DIR]…   (each DIR is added to the library for good)
// quirefold photos find [--place TEXT] [--from DATE] [--to DATE] [--album NAME] [--json]
// DATE: YYYY, YYYY-MM or YYYY-MM-DD, local time; --to takes the whole of its day, month
// or year. Exit status: 0 done, 1 the index cannot be read or a place is unknown, 2 bad
// arguments.
int runPhotos(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string photosUsage();

// The files of the photos a query names, oldest first: the words of `find`
// written as place:TEXT from:DATE to:DATE album:NAME (text without a key is
// the place). None, with the reason on err, when the query or the index fails.
std::optional<std::vector<std::string>> photosOfQuery(const std::string& query, std::ostream& err);

}  // namespace qf::cli
