// Sharing: the share folder keeps only the latest file under a safe name,
// the menu's items make their desktop calls (recorded here instead of
// starting a mail program or a file manager), and the clipboard really
// offers the file as a file list on a virtual display.
#include "host/commands/share_menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/commands/share_folder.h"
#include "native/files/read_file.h"

namespace qf::host {
namespace {

namespace fs = std::filesystem;

// Gives the tests a folder named after the process id, so that test processes running side by side
// do not empty each other's. The display check sits in SetUp, so without a display even the tests
// that only touch files fail before their body runs.
class Sharing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
    dir_ = fs::temp_directory_path() / ("quirefold-share-" + std::to_string(getpid()));
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(Sharing, FileNamesAreMadeSafe) {
  // The first row shows both rules at once: the colon and slash become underscores and the space
  // at the end goes, while the spaces inside stay.
  const std::pair<const char*, const char*> cases[] = {
      {"Trip: Part 1/2 ", "Trip_ Part 1_2"},
      {"   ", "zine.pdf"},
      {"", "zine.pdf"},
      {"..", "zine.pdf"},
      {"a\\b*c?d\"e<f>g|h.pdf", "a_b_c_d_e_f_g_h.pdf"},
      {"Trip.zine", "Trip.zine"},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(shareFileName(name), want) << name;
}

TEST_F(Sharing, TheShareFolderKeepsOnlyTheLatestFile) {
  const fs::path first = writeShared(dir_, "First.pdf", "one");
  EXPECT_TRUE(fs::exists(first));
  const fs::path second = writeShared(dir_, "Second.pdf", "two");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename().string());
  // First.pdf must be gone, as the second writeShared empties the folder before it writes.
  EXPECT_EQ(left, std::vector<std::string>{"Second.pdf"});
  std::string text;
  ASSERT_EQ(files::readFileText(second.string(), text), 0);
  EXPECT_EQ(text, "two");
  // The mask leaves just the permission bits, which must be 0700 whatever umask the test runs
  // under.
  EXPECT_EQ(fs::status(dir_).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(Sharing, EachItemOfTheMenuMakesItsCall) {
  const fs::path file = writeShared(dir_, "Trip.pdf", "%PDF-");
  std::vector<std::string> calls;
  DesktopCalls recorder{
      [&](const std::vector<std::string>& argv) {
        std::string line;
        // Joins the arguments with single spaces, with none before the first, so the whole vector
        // can be compared as one line.
        for (const auto& a : argv) line += (line.empty() ? "" : " ") + a;
        calls.push_back("spawn " + line);
        return std::string();
      },
      [&](GtkWindow*, const fs::path& f) { calls.push_back("open-with " + f.string()); },
      [&](const fs::path& f) { calls.push_back("copy " + f.string()); },
      [&](const fs::path& f) {
        calls.push_back("reveal " + f.string());
        return std::string();
      }};
  // The popover's anchor has to sit in a toplevel window; an offscreen one does this without
  // showing anything.
  GtkWidget* window = gtk_offscreen_window_new();
  GtkWidget* anchor = gtk_label_new("page");
  gtk_container_add(GTK_CONTAINER(window), anchor);
  gtk_widget_show_all(window);
  for (int item = 0; item < 4; ++item) {
    // Each round needs a new menu, because a click closes the one it belongs to.
    GtkWidget* popover = showShareMenu(anchor, GdkRectangle{10, 10, 80, 24}, file, recorder);
    // The popover's only child is the box, whose children come back in packing order, so the list
    // position equals the item's index. The list is a new one and is freed below.
    GList* buttons = gtk_container_get_children(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(popover))));
    ASSERT_EQ(g_list_length(buttons), 4u);
    // The handler makes its recorder call before this returns. Turning the main loop afterwards
    // lets work queued by the closing run before the next menu opens.
    gtk_button_clicked(GTK_BUTTON(g_list_nth_data(buttons, static_cast<guint>(item))));
    g_list_free(buttons);
    while (gtk_events_pending()) gtk_main_iteration();
  }
  // Exactly four entries in label order prove that each button makes one call and that it is the
  // right one.
  EXPECT_EQ(calls, (std::vector<std::string>{"spawn xdg-email --attach " + file.string(), "open-with " + file.string(),
                                             "copy " + file.string(), "reveal " + file.string()}));
  gtk_widget_destroy(window);
}

TEST_F(Sharing, TheClipboardOffersTheFileAsAFileList) {
  const fs::path file = writeShared(dir_, "Trip copy.pdf", "%PDF-");
  // Uses the real clipboard call instead of a recorder, so the requests below are answered by
  // clipGet in this same process.
  systemDesktop().copy(file);
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  // The space in the name must arrive as %20. The folder is inserted as it stands, so the expected
  // text holds only for a temporary path that needs no escaping itself.
  const std::pair<const char*, std::string> targets[] = {
      {"x-special/gnome-copied-files", "copy\nfile://" + dir_.string() + "/Trip%20copy.pdf"},
      {"text/uri-list", "file://" + dir_.string() + "/Trip%20copy.pdf\r\n"},
  };
  for (const auto& [target, want] : targets) {
    // Runs the main loop while it waits, which lets this process answer its own request. The
    // result is a copy that the caller frees.
    GtkSelectionData* data = gtk_clipboard_wait_for_contents(clipboard, gdk_atom_intern(target, FALSE));
    ASSERT_NE(data, nullptr) << target;
    const guchar* bytes = gtk_selection_data_get_data(data);
    // Built with the explicit length, so the whole content counts, including the CR LF that ends
    // the URI list.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), gtk_selection_data_get_length(data)), want)
        << target;
    gtk_selection_data_free(data);
  }
}

}  // namespace
}  // namespace qf::host
