#pragma once
// Where a project file's objects start, from its classic cross-reference
// tables: the last "startxref", then each older section through /Prev (newer
// sections win). Cross-reference streams are not read: a file saved with them
// has its photos found by scanning instead.
#include <cstdint>
#include <map>
#include <optional>

#include "engine/output/range_source.h"

namespace qf::output {

// Object number → byte offset of the objects in use; none when the file has
// no readable classic table. Never throws.
std::optional<std::map<long long, std::uint64_t>> zineXref(const RangeSource& file);

}  // namespace qf::output
