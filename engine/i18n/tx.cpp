#include "engine/i18n/tx.h"

#include <utility>

namespace qf {
namespace {

struct Tables {
  std::string lang = "en";
  TxTable table;
  std::set<std::string, std::less<>> missing;
};

Tables& tables() {
  static Tables t;
  return t;
}

// ASCII white space only, the same set the page trims, so that one key is
// built alike on both sides (a no-break space is part of the text).
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool txHasWords(std::string_view s) {
  for (size_t i = 1; i < s.size(); ++i)
    if (isLetter(s[i - 1]) && isLetter(s[i])) return true;
  return false;
}

std::string_view txCore(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::string tx(std::string_view en) {
  Tables& t = tables();
  if (t.table.empty()) return std::string(en);
  // The blanks around the text come back as the code wrote them, so that
  // "Opening " followed by a name keeps its blank in any language.
  std::string_view core = txCore(en);
  if (core.empty()) return std::string(en);
  auto it = t.table.find(core);
  if (it == t.table.end()) {
    if (t.lang != "en" && txHasWords(core)) t.missing.emplace(core);
    return std::string(en);
  }
  const size_t lead = size_t(core.data() - en.data());
  std::string out(en.substr(0, lead));
  out += it->second;
  out += en.substr(lead + core.size());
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

void useTranslations(std::string lang, TxTable table) {
  Tables& t = tables();
  t.lang = std::move(lang);
  t.table = std::move(table);
  t.missing.clear();
}

const std::string& txLanguage() { return tables().lang; }
const std::set<std::string, std::less<>>& txMissing() { return tables().missing; }

}  // namespace qf
