#pragma once
// The user's own folders as the desktop names them (XDG user directories).
#include <string>

namespace qf::host {

// The Downloads folder: XDG_DOWNLOAD_DIR of the user's user-dirs.dirs when it
// is set, else ~/Downloads (which may not exist yet).
std::string downloadsDir();

}  // namespace qf::host
