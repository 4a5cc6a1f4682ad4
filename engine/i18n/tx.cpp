#include "engine/i18n/tx.h"

#include <utility>

namespace qf {
namespace {

struct Tables {
  std::string lang = "en";
  std::map<std::string, std::string, std::less<>> table;
  std::set<std::string, std::less<>> missing;
};

Tables& tables() {
  static Tables t;
  return t;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool hasTwoLetters(std::string_view s) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  for (size_t i = 1; i < s.size(); ++i)
    if (letter(s[i - 1]) && letter(s[i])) return true;
  return false;
}

}  // namespace

std::string tx(std::string_view en) {
  Tables& t = tables();
  if (t.table.empty()) return std::string(en);
  // White space around the text is never part of the key: it comes back as
  // the code wrote it, so "Opening " + name keeps its blank in any language.
  size_t b = 0, e = en.size();
  while (b < e && isBlank(en[b])) ++b;
  while (e > b && isBlank(en[e - 1])) --e;
  std::string_view core = en.substr(b, e - b);
  if (core.empty()) return std::string(en);
  auto it = t.table.find(core);
  if (it == t.table.end()) {
    if (t.lang != "en" && hasTwoLetters(core)) t.missing.emplace(core);
    return std::string(en);
  }
  std::string out(en.substr(0, b));
  out += it->second;
  out += en.substr(e);
  return out;
}

std::string fillPlaceholders(std::string_view text, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      size_t j = i + 1;
      size_t n = 0;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9' && j - i <= 6) n = n * 10 + size_t(text[j++] - '0');
      if (j > i + 1 && j < text.size() && text[j] == '}') {
        if (n < args.size()) out += *(args.begin() + n);
        i = j + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

std::string tx(std::string_view en, std::initializer_list<std::string_view> args) {
  return fillPlaceholders(tx(en), args);
}

void useTranslations(std::string lang, std::map<std::string, std::string, std::less<>> table) {
  Tables& t = tables();
  t.lang = std::move(lang);
  t.table = std::move(table);
  t.missing.clear();
}

const std::string& txLanguage() { return tables().lang; }
const std::set<std::string, std::less<>>& txMissing() { return tables().missing; }

}  // namespace qf
