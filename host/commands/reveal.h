#pragma once
// Showing a file selected in the user's file manager: the desktop's
// FileManager1 interface on the session bus, else the containing folder
// opened with the default application. Never through a shell.
#include <functional>
#include <string>

namespace qf::host {

// Opens `uri`; empty on success, else the reason.
using OpenUri = std::function<std::string(const std::string& uri)>;

// The default application for `uri` (g_app_info_launch_default_for_uri).
std::string openWithDefaultApp(const std::string& uri);

// Starts showing `path` and does not wait for the file manager. Empty when
// it was started, else the reason (no path in it). When the file manager
// refuses later, the folder is opened with `openFolder` instead; main thread.
std::string revealItem(const std::string& path, OpenUri openFolder = openWithDefaultApp);

}  // namespace qf::host
