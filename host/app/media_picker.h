#pragma once
// The picker for photos, PDFs and whole folders at once.
#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>

namespace qf::host {

// Shows the picker, modal over `parent`, and calls `done` exactly once with
// the chosen paths in the picker's order: none for Cancel, or when the
// picker is destroyed with its window. Main thread only.
void showMediaPicker(GtkWindow* parent, std::function<void(std::vector<std::string>)> done);

}  // namespace qf::host
