/*
 * Handles two page commands that carry a document as the raw request body and their options as x-
 * headers. One opens the document as pages and passes them to the print dialog, the other writes
 * it to a file and opens the share menu at a rectangle of the page view. Both run on the main
 * thread, where GTK must be used, and report failure by throwing.
 */
#include "host/commands/print_commands.h"

#include <gtk/gtk.h>

#include <cmath>
#include <memory>
#include <span>
#include <stdexcept>

#include "host/bridge/header_value.h"
#include "host/commands/print_dialog.h"
#include "host/commands/share_folder.h"
#include "host/commands/share_menu.h"
#include "native/print_pages.h"

namespace qf::host {
namespace {

// A PDF of a zine at 300 dpi with many sheets is far over the JSON limit.
constexpr std::uint64_t kDocumentLimit = std::uint64_t(4) << 30;

// The result refers into the request, so it is good only while the request lives.
const std::string& rawBody(const Request& r) {
  if (r.body.empty()) throw std::runtime_error("expected raw bytes");
  return r.body;
}

double rectPart(const Request& r, const char* name) { return headerNumber(r, name).value_or(0); }

// The PDF is opened before the display is checked, so an unreadable document is reported as such
// even without a display. An empty reason from startPrint means success, and with the dialog it
// returns before the user has chosen.
Response print(AppState& state, const Request& r) {
  const std::string& bytes = rawBody(r);
  PrintJob job;
  job.name = headerText(r, "x-name").value_or("");
  const auto w = headerNumber(r, "x-w");
  if (!w) throw std::runtime_error("missing page width");
  const auto h = headerNumber(r, "x-h");
  if (!h) throw std::runtime_error("missing page height");
  job.w = *w;
  job.h = *h;
  job.duplex = headerText(r, "x-duplex") == "1";
  auto pages = std::make_shared<const native::PrintPages>(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (!gdk_display_get_default()) throw std::runtime_error("there is no display to show the print dialog on");
  GtkWindow* parent = state.panelParent ? state.panelParent() : nullptr;
  if (std::string reason = startPrint(parent, std::move(pages), job); !reason.empty())
    throw std::runtime_error(reason);
  return Response::value("");
}

Response share(AppState& state, const Request& r) {
  const std::string& bytes = rawBody(r);
  const std::string name = headerText(r, "x-name").value_or("");
  GtkWidget* view = state.pageView ? state.pageView() : nullptr;
  // Checked before writing, so a missing window leaves no file behind.
  if (!view) throw std::runtime_error("no window");
  const auto file = writeShared(shareFolder(), name, bytes);
  // Sides are rounded and then kept at 1 or more: a width of 0.4 rounds to 0 and becomes 1, as
  // does a missing header.
  GdkRectangle at{static_cast<int>(std::lround(rectPart(r, "x-x"))), static_cast<int>(std::lround(rectPart(r, "x-y"))),
                  std::max(1, static_cast<int>(std::lround(rectPart(r, "x-w")))),
                  std::max(1, static_cast<int>(std::lround(rectPart(r, "x-h"))))};
  showShareMenu(view, at, file, systemDesktop());
  return Response::value(nullptr);
}

}  // namespace

// The handlers keep a reference to `state`, so it must outlive the bridge's use of them.
void addPrintCommands(Bridge& bridge, AppState& state) {
  Command printing{"qz_print", Runs::Main, {}, true, [&state](const Request& r) { return print(state, r); }};
  printing.bodyLimit = kDocumentLimit;
  bridge.add(std::move(printing));
  Command sharing{"qz_share", Runs::Main, {}, true, [&state](const Request& r) { return share(state, r); }};
  sharing.bodyLimit = kDocumentLimit;
  bridge.add(std::move(sharing));
}

}  // namespace qf::host
