#pragma once
// A file read by ranges for the engine's readers (a project file's list
// entry needs a few kilobytes of a file that may hold hundreds of megabytes).
#include <memory>
#include <string>

#include "engine/output/range_source.h"

namespace qf::native {

// The open file as a range source; it stays open while any copy of the
// source lives. Throws qf::Error with the system's reason when the file
// cannot be opened or a range cannot be read.
output::RangeSource rangeFile(const std::string& path);

}  // namespace qf::native
