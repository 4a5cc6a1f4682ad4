#include "host/commands/os_lang.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include <glib.h>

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
    std::filesystem::remove(file, error);
    return !error;
  }
  if (!isLanguageTag(*lang)) return false;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return false;
  // Whole or not at all: a half-written file would be read at the next start.
  std::filesystem::path temp = file;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << *lang << '\n';
    if (!out.flush()) return false;
  }
  std::filesystem::rename(temp, file, error);
  if (error) std::filesystem::remove(temp, error);
  return !error;
}

std::optional<std::string> loadOsLang(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string lang;
  if (!in || !std::getline(in, lang)) return std::nullopt;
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
