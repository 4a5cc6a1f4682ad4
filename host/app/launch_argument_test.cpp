/*
 * Follows launch arguments through asLaunchArgument and GIO to the path that pathFromUri yields,
 * using real files with awkward names. The process's current folder is switched to a fresh
 * temporary one for the duration, since relative names are resolved against it.
 */
#include "host/app/launch_argument.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "host/bridge/app_state.h"

namespace qf::host {
namespace {

// What the window receives for one launch argument: GApplication turns it
// into a file, the file into a URI, and the URI into a path.
std::string receivedAs(const std::string& argument) {
  GFile* file = g_file_new_for_commandline_arg(argument.c_str());
  char* uri = g_file_get_uri(file);
  // A missing result becomes "(dropped)", so the table can expect a refusal like any other value.
  const std::string got = pathFromUri(uri ? uri : "").value_or("(dropped)");
  g_free(uri);
  g_object_unref(file);
  return got;
}

TEST(LaunchArgument, EveryFileInTheCurrentFolderReachesTheWindowByItsPath) {
  std::string dir = (std::filesystem::temp_directory_path() / "qf-launch-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, hence the mutable string.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  // Read back rather than taken from dir, because the temporary folder may be reached through a
  // symbolic link.
  const std::string real = std::filesystem::current_path().string();
  for (const char* name : {"plain.zine", "Trip: Paris.zine", "a:b.zine", "file:odd.zine", "été.zine"})
    std::ofstream(std::string(name)) << "{}";

  struct Case {
    std::string argument;
    std::string received;
  };
  const Case cases[] = {
      {"plain.zine", real + "/plain.zine"},
      {"Trip: Paris.zine", real + "/Trip: Paris.zine"},
      {"a:b.zine", real + "/a:b.zine"},
      {"file:odd.zine", real + "/file:odd.zine"},
      {"été.zine", real + "/été.zine"},
      {"/abs/x.zine", "/abs/x.zine"},
      {"file:///abs/y%20z.zine", "/abs/y z.zine"},
      {"https://example.org/a.zine", "(dropped)"},
  };
  for (const Case& c : cases) EXPECT_EQ(receivedAs(asLaunchArgument(c.argument)), c.received) << c.argument;

  // The old folder is restored before the removal, so the process is not left in a deleted one.
  std::filesystem::current_path(before);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qf::host
