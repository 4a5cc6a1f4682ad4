#pragma once
// Printing an export PDF through GTK's print dialog: the pages drawn by
// native::PrintPages, the zine's paper preset, scale 100 %, no margins, and
// two-sided printing preset for the binding edge (long edge for portrait
// paper, short edge for landscape). Choices made in the dialog carry over to
// the next print while the program runs.
#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "native/print_pages.h"

namespace qf::host {

struct PrintJob {
  std::string name;    // the job's title
  double w = 0, h = 0;  // the first page, points
  bool duplex = false;
};

// The settings a job starts from (the last dialog's choices, with this job's
// orientation, duplex and scale over them); the caller unrefs them.
GtkPrintSettings* printSettingsFor(const PrintJob& job);

// A page setup of w × h points with no margins; the caller unrefs it.
GtkPageSetup* pageSetupFor(double w, double h);

// Starts the print operation; `action` is the dialog, or an export to
// `exportFile` (a PDF, no printer needed). Answers at once with the dialog
// up; a cancelled print is no error. Empty on success, else the reason.
std::string startPrint(GtkWindow* parent, std::shared_ptr<const native::PrintPages> pages, const PrintJob& job,
                       GtkPrintOperationAction action = GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG,
                       const std::string& exportFile = {});

}  // namespace qf::host
