/*
 * Keeps one language tag in a small file and turns it into the LANGUAGE variable of this process.
 * The same tag check guards writing and reading, so a file edited by hand is believed no more than
 * a bad argument. Applying also records the earlier LANGUAGE in file-level state, and later
 * queries answer from that record instead of the live environment.
 */
#include "host/commands/os_lang.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <glib.h>

#include "native/files/read_file.h"
#include "native/files/replace_file.h"

namespace qf::host {
namespace {

bool applied = false;
std::optional<std::string> originalLanguage;

}  // namespace

std::filesystem::path osLangFile() { return std::filesystem::path(g_get_user_config_dir()) / "quirefold" / "os-lang"; }

bool isLanguageTag(std::string_view lang) {
  if (lang.empty() || lang.size() > 35 || !g_ascii_isalpha(lang[0])) return false;
  for (char c : lang) {
    if (!g_ascii_isalnum(c) && c != '-' && c != '_') return false;
  }
  return true;
}

bool storeOsLang(const std::filesystem::path& file, const std::optional<std::string>& lang) {
  std::error_code error;
  if (!lang) {
    // Removing a file that is not there sets no error, so clearing twice succeeds.
    std::filesystem::remove(file, error);
    return !error;
  }
  if (!isLanguageTag(*lang)) return false;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return false;
  // Whole or not at all: a half-written file would be read at the next start.
  return files::replaceFile(file.string(), std::string_view(*lang + "\n")) == 0;
}

std::optional<std::string> loadOsLang(const std::filesystem::path& file) {
  std::string lang;
  if (files::readFileText(file.string(), lang, 64) != 0) return std::nullopt;
  // Without a newline find gives npos, and min then keeps the whole text. "fr\r\n" is cut to
  // "fr\r" here and to "fr" on the next line.
  lang.resize(std::min(lang.find('\n'), lang.size()));
  if (!lang.empty() && lang.back() == '\r') lang.pop_back();
  if (!isLanguageTag(lang)) return std::nullopt;
  return lang;
}

std::string gettextLanguage(std::string_view tag) {
  std::string out(tag);
  for (char& c : out) {
    if (c == '-') c = '_';
  }
  return out;
}

void applyStoredOsLang() {
  // A second run would record the value this function itself had set as the original one.
  if (applied) return;
  applied = true;
  if (const char* now = std::getenv("LANGUAGE")) originalLanguage = now;
  if (auto lang = loadOsLang(osLangFile())) g_setenv("LANGUAGE", gettextLanguage(*lang).c_str(), TRUE);
}

std::optional<std::string> systemLanguageVariable() {
  if (applied) return originalLanguage;
  if (const char* now = std::getenv("LANGUAGE")) return std::string(now);
  return std::nullopt;
}

}  // namespace qf::host
