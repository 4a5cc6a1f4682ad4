// The French table against the texts the engine and the host ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/foldguide/fold_script.h"
#include "engine/i18n/tx.h"
#include "engine/i18n/tx_table.h"
#include "engine/looks/look_params.h"
#include "engine/looks/presets.h"
#include "engine/model/folds.h"
#include "engine/model/fonts.h"
#include "engine/model/instructions.h"

namespace qf {
namespace {

namespace fs = std::filesystem;

// Three steps up from engine/i18n/fr_table_test.cpp; moving this source to another depth changes
// the result. The compiled-in path must still resolve when the test runs.
fs::path repoRoot() { return fs::path(__FILE__).parent_path().parent_path().parent_path(); }

std::string readFile(const fs::path& p) {
  // A file that can't be opened reads as empty, which the JSON parse in frenchTable rejects by
  // throwing.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TxTable frenchTable() { return txTable(nlohmann::json::parse(readFile(repoRoot() / "engine/i18n/fr.json"))); }

// A text that needs a translation, and the place to name in the failure message.
struct Asked {
  std::string text;
  std::string where;
};

// Plain comparisons also take the negative chars that UTF-8 bytes can be, which std::isalnum must
// not be given.
bool isIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// One C++ string literal at i (after any blanks): its text, with i moved past it.
bool readLiteral(const std::string& s, size_t& i, std::string& out) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\t' || s[i] == '\r')) ++i;
  // The prefix is passed over only when a quote follows at once.
  if (s.compare(i, 2, "u8") == 0 && i + 2 < s.size() && s[i + 2] == '"') i += 2;
  if (i >= s.size() || s[i] != '"') return false;
  for (++i; i < s.size() && s[i] != '"'; ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char e = s[++i];
    // Besides these four, the character after the backslash stands for itself, which suits escaped
    // quotes and backslashes.
    out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == '0' ? '\0' : e;
  }
  // The text ended before the closing quote, so this is no literal.
  if (i >= s.size()) return false;
  ++i;
  return true;
}

// Every tx("…") with a literal text (adjacent literals joined), in the
// sources under dir; tests are left out (they ask for made-up texts).
void scanSources(const fs::path& dir, std::vector<Asked>& asked) {
  // A missing directory adds nothing and is no error here.
  if (!fs::exists(dir)) return;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const fs::path& p = entry.path();
    const std::string name = p.filename().string();
    if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
    // Nine is the length of "_test.cpp".
    if (name.size() > 9 && name.compare(name.size() - 9, 9, "_test.cpp") == 0) continue;
    const std::string s = readFile(p);
    for (size_t at = s.find("tx("); at != std::string::npos; at = s.find("tx(", at + 3)) {
      // Passes over longer names that merely end in tx, such as ctx(.
      if (at > 0 && isIdentChar(s[at - 1])) continue;
      size_t i = at + 3;
      std::string text, part;
      bool any = false;
      // The compiler joins neighbouring literals into one text, so the table has to hold the
      // joined form; "flip " "over" is looked up as "flip over".
      while (readLiteral(s, i, part)) {
        text += part;
        part.clear();
        any = true;
      }
      while (i < s.size() && (s[i] == ' ' || s[i] == '\n')) ++i;
      // A literal followed by anything but a closing bracket or a comma is part of a larger
      // expression, whose full text can't be known from the source.
      if (!any || i >= s.size() || (s[i] != ')' && s[i] != ',')) continue;
      // Line breaks before the match, plus one, give its line.
      const auto line = std::count(s.begin(), s.begin() + long(at), '\n') + 1;
      asked.push_back({text, fs::relative(p, repoRoot()).string() + ":" + std::to_string(line)});
    }
  }
}

// The catalogue's texts, which reach tx from tables rather than literals.
void walkCatalogue(std::vector<Asked>& asked) {
  for (const model::Fold& f : model::folds()) {
    asked.push_back({f.n, "fold " + f.id});
    for (const model::Variant& v : f.v) {
      asked.push_back({v.t, "variant of " + f.id});
      // The whole instruction text counts only when there are no parts; otherwise each part is
      // looked up by itself.
      if (v.stParts.empty()) asked.push_back({v.st, "instructions of " + f.id});
      for (const std::string& part : v.stParts) asked.push_back({part, "instructions of " + f.id});
      for (const model::Side& side : v.s)
        for (const model::Cell& cell : side.cells) asked.push_back({cell.label, "page label in " + f.id});
    }
    // Scripts are found by fold id and variant index, and a variant may have none. Steps that turn
    // the sheet over are not collected.
    for (int vi = 0; vi < static_cast<int>(f.v.size()); ++vi)
      if (const foldguide::FoldScript* script = foldguide::foldScript(f.id, vi))
        for (const foldguide::FoldStep& step : script->steps)
          if (!step.turnOver) asked.push_back({step.caption, "fold guide step of " + f.id});
  }
  for (const model::FontFace& face : model::fonts())
    if (!face.kind.empty()) asked.push_back({face.kind, "kind of " + face.family});
  for (const looks::Preset& p : looks::presets()) {
    asked.push_back({std::string(p.name), "look " + std::string(p.id)});
    asked.push_back({std::string(p.description), "description of " + std::string(p.id)});
  }
  // Many settings can share a group, so its text may be collected repeatedly; the test reports a
  // missing one once.
  for (const looks::ParamRange& r : looks::paramRanges()) {
    asked.push_back({std::string(r.label), "look setting " + std::string(r.key)});
    asked.push_back({std::string(r.group), "look setting group of " + std::string(r.key)});
  }
}

// Gathers texts from the catalogue and the sources first, then lists all the gaps in one failure,
// so the table can be completed in a single pass.
TEST(FrenchTable, HasEveryTextTheEngineAndHostAskFor) {
  const TxTable table = frenchTable();
  std::vector<Asked> asked;
  walkCatalogue(asked);
  scanSources(repoRoot() / "engine", asked);
  scanSources(repoRoot() / "host", asked);
  // A floor on the count keeps the test from passing on a nearly empty list.
  ASSERT_GT(asked.size(), 100u) << "the sources were not found under " << repoRoot();
  std::set<std::string> seen;
  std::string missing;
  for (const Asked& a : asked) {
    const std::string core(txCore(a.text));
    // The insert comes last, so only a text that is really missing is remembered, and it is
    // reported with the first place that asked for it.
    if (!txHasWords(core) || table.count(core) || !seen.insert(core).second) continue;
    // Dumped as JSON, the text appears quoted and escaped, ready to be used as a key in the table.
    missing += "\n  " + nlohmann::json(core).dump() + "   (" + a.where + ")";
  }
  EXPECT_TRUE(missing.empty()) << "engine/i18n/fr.json lacks:" << missing;
}

class FrenchInstructions : public ::testing::Test {
 protected:
  // The translations are shared by the whole process, so TearDown puts English and an empty table
  // back for the tests that follow.
  void SetUp() override { useTranslations("fr", frenchTable()); }
  void TearDown() override { useTranslations("en", TxTable{}); }
};

// The flip phrase is swapped inside the translated text, so the French
// instructions must carry the French phrase word for word.
TEST_F(FrenchInstructions, PortraitSheetsFlipOnTheLongEdge) {
  const std::string shortEdge = tx("flip on the SHORT edge");
  const std::string longEdge = tx("flip on the LONG edge");
  // Without a real translation, the searches below could succeed on the English phrase.
  ASSERT_NE(shortEdge, "flip on the SHORT edge");
  int duplex = 0;
  for (const model::Fold& f : model::folds()) {
    for (const model::Variant& v : f.v) {
      const std::string landscape = model::instructions(v, 'l');
      const std::string portrait = model::instructions(v, 'p');
      // With a single side there is nothing to flip, so the orientation must not change the text.
      if (v.s.size() < 2) {
        EXPECT_EQ(portrait, landscape) << f.id << " " << v.t;
        continue;
      }
      ++duplex;
      // Landscape keeps the short-edge phrase. Portrait must have the long-edge one and no
      // short-edge phrase left, which also catches a text where only one of two mentions was
      // swapped.
      EXPECT_NE(landscape.find(shortEdge), std::string::npos) << f.id << " " << v.t << ": " << landscape;
      EXPECT_NE(portrait.find(longEdge), std::string::npos) << f.id << " " << v.t << ": " << portrait;
      EXPECT_EQ(portrait.find(shortEdge), std::string::npos) << f.id << " " << v.t << ": " << portrait;
    }
  }
  // Shows that the two-sided branch really ran. Adding or removing a two-sided variant in the
  // catalogue means changing this number.
  EXPECT_EQ(duplex, 7);
  EXPECT_TRUE(txMissing().empty());
}

}  // namespace
}  // namespace qf
