#pragma once
// Making a new folder with its first files so that it appears whole or not
// at all: everything goes into a hidden folder beside the target, which is
// renamed into place once it is complete.
#include <functional>
#include <string>

namespace qf::files {

// Fills the staging folder it is given (0 or an errno), then renames it to
// `target`, which must not exist or be an empty folder, and flushes the
// parent so the rename lasts. Missing ancestors of `target` are made. 0, or
// the errno of the step that failed; on failure the staging folder and all
// in it are removed and `target` is as it was.
int makeWholeFolder(const std::string& target, const std::function<int(const std::string& staging)>& fill);

}  // namespace qf::files
