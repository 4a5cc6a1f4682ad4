#include "host/commands/print_dialog.h"

#include <cmath>

namespace qf::host {
namespace {

// The dialog's choices of the last print (printer, copies, …), kept for the
// next one while the program runs; main thread only.
GtkPrintSettings* lastSettings = nullptr;

struct Run {
  std::shared_ptr<const native::PrintPages> pages;
};

// A named paper of that size when there is one (so the printer is asked for
// "A4", not a custom size), else a custom one; w × h in points, either way up.
GtkPaperSize* paperFor(double w, double h) {
  const double shortSide = std::min(w, h), longSide = std::max(w, h);
  GList* sizes = gtk_paper_size_get_paper_sizes(FALSE);
  GtkPaperSize* found = nullptr;
  for (GList* l = sizes; l; l = l->next) {
    auto* p = static_cast<GtkPaperSize*>(l->data);
    if (!found && std::abs(gtk_paper_size_get_width(p, GTK_UNIT_POINTS) - shortSide) < 1 &&
        std::abs(gtk_paper_size_get_height(p, GTK_UNIT_POINTS) - longSide) < 1)
      found = gtk_paper_size_copy(p);
  }
  g_list_free_full(sizes, reinterpret_cast<GDestroyNotify>(gtk_paper_size_free));
  if (found) return found;
  const std::string name = "custom_" + std::to_string(std::lround(shortSide)) + "x" + std::to_string(std::lround(longSide));
  return gtk_paper_size_new_custom(name.c_str(), name.c_str(), shortSide, longSide, GTK_UNIT_POINTS);
}

GtkPageOrientation orientationOf(double w, double h) {
  return w > h ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT;
}

void onRequestPageSetup(GtkPrintOperation*, GtkPrintContext*, gint page, GtkPageSetup* setup, gpointer data) {
  const auto* run = static_cast<Run*>(data);
  if (page < 0 || page >= run->pages->count()) return;
  // Each page on paper of its own size and orientation: a zine may mix them.
  const double w = run->pages->width(page), h = run->pages->height(page);
  GtkPaperSize* paper = paperFor(w, h);
  gtk_page_setup_set_paper_size(setup, paper);
  gtk_paper_size_free(paper);
  gtk_page_setup_set_orientation(setup, orientationOf(w, h));
}

void onDrawPage(GtkPrintOperation*, GtkPrintContext* context, gint page, gpointer data) {
  const auto* run = static_cast<Run*>(data);
  if (page < 0 || page >= run->pages->count()) return;
  run->pages->draw(gtk_print_context_get_cairo_context(context), page);
}

constexpr const char* kHeld = "qf-held";

// Lets go of the reference a print with the dialog holds until it is done.
void release(GtkPrintOperation* op) {
  if (!g_object_get_data(G_OBJECT(op), kHeld)) return;
  g_object_set_data(G_OBJECT(op), kHeld, nullptr);
  g_object_unref(op);
}

void onDone(GtkPrintOperation* op, GtkPrintOperationResult result, gpointer) {
  if (result == GTK_PRINT_OPERATION_RESULT_APPLY) {
    if (lastSettings) g_object_unref(lastSettings);
    lastSettings = gtk_print_settings_copy(gtk_print_operation_get_print_settings(op));
  }
  // The signal's emission holds the operation while this runs.
  release(op);
}

void freeRun(gpointer data, GClosure*) { delete static_cast<Run*>(data); }

}  // namespace

GtkPrintSettings* printSettingsFor(const PrintJob& job) {
  GtkPrintSettings* s = lastSettings ? gtk_print_settings_copy(lastSettings) : gtk_print_settings_new();
  gtk_print_settings_set_orientation(s, orientationOf(job.w, job.h));
  GtkPaperSize* paper = paperFor(job.w, job.h);
  gtk_print_settings_set_paper_size(s, paper);
  gtk_paper_size_free(paper);
  // The binding edge: pages turn over the long edge of portrait paper and
  // the short edge of landscape paper, which is GTK's horizontal and
  // vertical duplex.
  gtk_print_settings_set_duplex(s, !job.duplex        ? GTK_PRINT_DUPLEX_SIMPLEX
                                   : job.w > job.h    ? GTK_PRINT_DUPLEX_VERTICAL
                                                      : GTK_PRINT_DUPLEX_HORIZONTAL);
  gtk_print_settings_set_scale(s, 100);
  return s;
}

GtkPageSetup* pageSetupFor(double w, double h) {
  GtkPageSetup* setup = gtk_page_setup_new();
  GtkPaperSize* paper = paperFor(w, h);
  gtk_page_setup_set_paper_size(setup, paper);
  gtk_paper_size_free(paper);
  gtk_page_setup_set_orientation(setup, orientationOf(w, h));
  for (auto set : {gtk_page_setup_set_top_margin, gtk_page_setup_set_bottom_margin, gtk_page_setup_set_left_margin,
                   gtk_page_setup_set_right_margin})
    set(setup, 0, GTK_UNIT_POINTS);
  return setup;
}

std::string startPrint(GtkWindow* parent, std::shared_ptr<const native::PrintPages> pages, const PrintJob& job,
                       GtkPrintOperationAction action, const std::string& exportFile) {
  GtkPrintOperation* op = gtk_print_operation_new();
  GtkPrintSettings* settings = printSettingsFor(job);
  gtk_print_operation_set_print_settings(op, settings);
  g_object_unref(settings);
  GtkPageSetup* setup = pageSetupFor(job.w, job.h);
  gtk_print_operation_set_default_page_setup(op, setup);
  g_object_unref(setup);
  gtk_print_operation_set_n_pages(op, pages->count());
  gtk_print_operation_set_use_full_page(op, TRUE);
  gtk_print_operation_set_unit(op, GTK_UNIT_POINTS);
  if (!job.name.empty()) gtk_print_operation_set_job_name(op, job.name.c_str());
  gtk_print_operation_set_show_progress(op, TRUE);
  if (!exportFile.empty()) gtk_print_operation_set_export_filename(op, exportFile.c_str());
  // The dialog answers later; an export to a file is done when run returns.
  gtk_print_operation_set_allow_async(op, action == GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG);

  auto* run = new Run{std::move(pages)};
  g_signal_connect_data(op, "request-page-setup", G_CALLBACK(onRequestPageSetup), run, nullptr, GConnectFlags{});
  g_signal_connect_data(op, "draw-page", G_CALLBACK(onDrawPage), run, freeRun, GConnectFlags{});
  g_signal_connect(op, "done", G_CALLBACK(onDone), nullptr);

  if (action == GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG) {
    g_object_ref(op);
    g_object_set_data(G_OBJECT(op), kHeld, GINT_TO_POINTER(1));
  }
  GError* error = nullptr;
  const GtkPrintOperationResult result = gtk_print_operation_run(op, action, parent, &error);
  std::string reason;
  if (result == GTK_PRINT_OPERATION_RESULT_ERROR) {
    reason = error ? error->message : "could not start printing";
    if (error) g_error_free(error);
    release(op);
  }
  g_object_unref(op);
  return reason;
}

}  // namespace qf::host
