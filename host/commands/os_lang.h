#pragma once
// The language of the system-drawn parts of the program (file choosers, the
// print dialog, the web view's own menus). The page chooses it; it is kept in
// a small file and takes effect at the next start, through gettext's
// LANGUAGE variable, which GTK and WebKit follow.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qf::host {

// $XDG_CONFIG_HOME/quirefold/os-lang
std::filesystem::path osLangFile();

// A language tag the page may send ("fr", "en-GB", "pt_BR"); anything else
// is never written anywhere.
bool isLanguageTag(std::string_view lang);

// Writes the tag, or removes the file for null (the system's own language
// again). False when the tag is not one or the file could not be changed.
bool storeOsLang(const std::filesystem::path& file, const std::optional<std::string>& lang);
// The stored tag, if there is a valid one.
std::optional<std::string> loadOsLang(const std::filesystem::path& file);

// "fr-FR" → "fr_FR", the form gettext expects.
std::string gettextLanguage(std::string_view tag);

// At start-up, before GTK: the stored language, if any, becomes LANGUAGE.
// The value LANGUAGE had before is kept for a restart, so that a language
// removed meanwhile does not live on in the new process's environment.
void applyStoredOsLang();
// The environment's LANGUAGE as it was before applyStoredOsLang (nullopt: unset).
std::optional<std::string> systemLanguageVariable();

}  // namespace qf::host
