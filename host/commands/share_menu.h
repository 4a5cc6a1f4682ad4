#pragma once
// The menu a share opens beside the pressed button: send the file by email
// (xdg-email with it attached), open it with another application (chosen in
// GTK's application chooser for its type), copy it to the clipboard as a
// file a file manager can paste, and show it in the file manager. The calls
// out to the desktop go through DesktopCalls, so tests can record them.
#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qf::host {

struct DesktopCalls {
  // Starts a program with this argument vector, searched on PATH, never
  // through a shell; empty on success, else the reason.
  std::function<std::string(const std::vector<std::string>& argv)> spawn;
  // Lets the user pick an application for the file and opens it there.
  std::function<void(GtkWindow* parent, const std::filesystem::path& file)> openWith;
  // Puts the file on the clipboard.
  std::function<void(const std::filesystem::path& file)> copy;
  // Shows the file in the file manager; empty on success, else the reason.
  std::function<std::string(const std::filesystem::path& file)> reveal;
};

// The desktop's own: g_spawn_async, GtkAppChooserDialog, the CLIPBOARD
// selection, org.freedesktop.FileManager1.
DesktopCalls systemDesktop();

// xdg-email --attach FILE.
std::vector<std::string> emailArgv(const std::filesystem::path& file);

// The clipboard's forms of one copied file, by target: text/uri-list,
// x-special/gnome-copied-files (what GNOME's and other file managers paste)
// and plain text (the path).
struct CopiedFile {
  std::string uriList, gnomeCopied, text;
};
CopiedFile copiedFile(const std::filesystem::path& file);

// Shows the menu pointing at `at` (in `anchor`'s coordinates); each item
// closes it and makes its call. Answers the menu, which goes once closed.
GtkWidget* showShareMenu(GtkWidget* anchor, const GdkRectangle& at, const std::filesystem::path& file,
                   const DesktopCalls& calls);

}  // namespace qf::host
