#include "host/app/relaunch.h"

#include <cstdio>

#include <glib.h>

#include "host/commands/os_lang.h"

namespace qf::host {

std::string programFile() {
  constexpr const char* self = "/proc/self/exe";
  gchar* target = g_file_read_link(self, nullptr);
  if (!target) return self;
  std::string path = target;
  g_free(target);
  // The kernel marks a file that was replaced since this process started.
  constexpr std::string_view gone = " (deleted)";
  if (path.size() > gone.size() && path.compare(path.size() - gone.size(), gone.size(), gone) == 0) {
    path.resize(path.size() - gone.size());
    if (!g_file_test(path.c_str(), G_FILE_TEST_IS_EXECUTABLE)) return self;
  }
  return path;
}

bool startAgain(const std::string& argv0, const std::vector<std::string>& args) {
  const std::string program = programFile();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  argv.push_back(const_cast<char*>(argv0.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // The language this process took from its stored choice must not stick:
  // the new one reads the choice again, which may have changed or gone.
  gchar** env = g_get_environ();
  if (auto language = systemLanguageVariable()) {
    env = g_environ_setenv(env, "LANGUAGE", language->c_str(), TRUE);
  } else {
    env = g_environ_unsetenv(env, "LANGUAGE");
  }
  GError* error = nullptr;
  const gboolean started = g_spawn_async(nullptr, argv.data(), env,
                                         GSpawnFlags(G_SPAWN_FILE_AND_ARGV_ZERO), nullptr, nullptr, nullptr, &error);
  g_strfreev(env);
  if (!started) {
    std::fprintf(stderr, "quirefold: could not start again: %s\n", error ? error->message : "?");
    g_clear_error(&error);
  }
  return started;
}

}  // namespace qf::host
