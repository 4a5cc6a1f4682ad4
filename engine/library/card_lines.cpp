/*
 * Builds the short lines on a card from pieces translated one by one. Missing facts become empty
 * strings, and joined leaves those out, so no separator is left hanging at either end or doubled.
 */
#include "engine/library/card_lines.h"

#include <string_view>
#include <vector>

#include "engine/i18n/tx.h"
#include "engine/library/ago.h"

namespace qf::library {

namespace {

std::string joined(const std::vector<std::string>& parts, std::string_view by) {
  std::string out;
  for (const std::string& p : parts)
    if (!p.empty()) out += (out.empty() ? "" : std::string(by)) + p;
  return out;
}

// The card keeps the paper names joined by ", "; each is shown in the
// interface language (a written custom size stays as written).
std::string paperWords(std::string_view paper) {
  std::vector<std::string> names;
  // Stepping two past the end of the text stops the loop: "A4, A5" starts at 0, then 4, then 8,
  // which is beyond its length of 6. An empty text makes one pass and adds nothing.
  for (size_t at = 0; at <= paper.size();) {
    size_t end = paper.find(", ", at);
    if (end == std::string_view::npos) end = paper.size();
    if (end > at) names.push_back(tx(paper.substr(at, end - at)));
    at = end + 2;
  }
  return joined(names, ", ");
}

}  // namespace

std::string pagesWords(const LibraryEntry& e) { return e.pages ? tx("{0} pages", {std::to_string(*e.pages)}) : ""; }

std::string cardWhen(const LibraryEntry& e, long long now, int tzMinutes) {
  // A deleted zine shows its deletion time in place of its last save.
  std::string when = e.trashed ? tx("Deleted {0}", {ago(e.deleted, now, tzMinutes)}) : ago(e.m, now, tzMinutes);
  return joined({pagesWords(e), when}, " · ");
}

std::string cardDetail(const LibraryEntry& e) {
  std::vector<std::string> folds;
  for (const std::string& f : e.folds) folds.push_back(tx(f));
  return joined({paperWords(e.paper), joined(folds, " + ")}, " · ");
}

}  // namespace qf::library
