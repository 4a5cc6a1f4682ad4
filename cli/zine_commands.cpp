/*
 * Turns command-line words into a new zine folder, or an existing zine into a printed description.
 * Both commands check their arguments first and leave with status 2 on a mistake, then drive an
 * Engine through JSON text: one dispatch starts or opens the zine, and the views are read from
 * that same engine object afterwards. Making a zine ends in a single folder write. Describing one
 * first gathers its sheets, pages and photos into JSON arrays, which both the --json output and
 * the plain text are printed from.
 */
#include "cli/zine_commands.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "cli/system_input.h"
#include "engine/api/engine.h"
#include "engine/i18n/tx.h"
#include "engine/model/folds.h"
#include "engine/model/manifest.h"
#include "engine/model/papers.h"
#include "engine/model/uid.h"
#include "engine/error.h"
#include "engine/output/zine_read.h"
#include "native/files/read_file.h"
#include "native/files/replace_file.h"
#include "native/files/system_reason.h"
#include "native/files/whole_folder.h"
#include "native/range_file.h"
#include "native/zine_folder.h"

namespace qf::cli {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A paper the catalogue knows or a custom size written within the limits.
std::string checkedPaper(const std::string& name, std::string& problem) {
  // A catalogue name comes back untouched. An empty return stands for refusal, with the reason
  // left in problem, so the caller only has to test the string.
  if (model::findPaper(name)) return name;
  if (auto w = model::parseWrittenSize(name)) {
    try {
      // customPaper throws for a size it will not take, and its message becomes the text the user
      // reads.
      return model::customPaper(w->a, w->b, w->unit);
    } catch (const std::exception& e) {
      problem = e.what();
      return {};
    }
  }
  problem = "unknown paper " + name + " (see quirefold papers)";
  return {};
}

}  // namespace

std::string folderName(const std::string& zineName) {
  std::string out;
  // The byte is unsigned so that values from 0x80 up are not negative and caught by the < 0x20
  // test; the bytes of a UTF-8 letter pass through whole.
  for (unsigned char c : zineName) out += (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') ? '-' : char(c);
  // Dots and blanks go together at the front, so ". .x" becomes "x", while a dot at the end stays.
  // The name ".." ends up empty and takes the fallback, so it cannot lead to the parent folder.
  size_t b = 0;
  while (b < out.size() && (out[b] == '.' || out[b] == ' ')) ++b;
  // e never drops below b: two blanks give b = 2 and e = 2, a length of zero.
  size_t e = out.size();
  while (e > b && out[e - 1] == ' ') --e;
  out = out.substr(b, e - b);
  return out.empty() ? "Untitled zine" : out;
}

int runNew(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string fold, paper, orientation, name, dir, variant = "0";
  bool haveName = false;
  // args[0] is the command word itself, so options start at 1.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Picks the string the option fills; an option given twice keeps its last value.
    std::string* target = a == "--fold"          ? &fold
                          : a == "--paper"       ? &paper
                          : a == "--orientation" ? &orientation
                          : a == "--name"        ? &name
                          : a == "--variant"     ? &variant
                          : a == "-o"            ? &dir
                                                 : nullptr;
    if (!target) {
      err << "quirefold new: unknown option " << a << "\n";
      return 2;
    }
    // The next word is the value whatever it looks like, so "--variant -1" gets as far as the
    // range check instead of being read as an option.
    if (i + 1 >= args.size()) {
      err << "quirefold new: " << a << " needs a value\n";
      return 2;
    }
    *target = args[++i];
    haveName = haveName || a == "--name";
  }
  if (fold.empty() || paper.empty()) {
    err << "quirefold new: --fold and --paper are required (see quirefold folds, quirefold papers)\n";
    return 2;
  }
  const model::Fold* f = model::findFold(fold);
  if (!f) {
    err << "quirefold new: unknown fold " << fold << " (see quirefold folds)\n";
    return 2;
  }
  // At most three digits, all of them 0 to 9, so stoi can neither throw nor overflow. "-1", "one"
  // and an empty value all become -1 and fail the range test.
  const bool wholeNumber = !variant.empty() && variant.size() < 4 &&
                           variant.find_first_not_of("0123456789") == std::string::npos;
  const int vi = wholeNumber ? std::stoi(variant) : -1;
  // Variants count from 0: a fold with two of them takes 0 and 1 and refuses 2.
  if (vi < 0 || vi >= static_cast<int>(f->v.size())) {
    err << "quirefold new: --variant must be 0 to " << f->v.size() - 1 << " for " << fold
        << " (see quirefold folds)\n";
    return 2;
  }
  if (orientation.empty()) orientation = std::string(1, f->o);
  if (orientation != "p" && orientation != "l") {
    err << "quirefold new: --orientation must be p or l\n";
    return 2;
  }
  std::string problem;
  // A written size is replaced by the name customPaper returns, and the engine gets that name, not
  // the words typed.
  paper = checkedPaper(paper, problem);
  if (paper.empty()) {
    err << "quirefold new: " << problem << "\n";
    return 2;
  }

  // One clock reading serves the start action, the manifest, the id and the card, so the card's
  // "m" equals the manifest's "saved".
  const long long now = nowMs();
  const std::string rnd = randomChars(24);
  Engine engine;
  // By default dump throws on bytes that are not UTF-8; with replace, each bad sequence in a typed
  // name becomes U+FFFD and the command goes on.
  json started = json::parse(engine.dispatch(json{{"a", "zine.start"}, {"fold", fold}, {"vi", vi}, {"paper", paper},
                                                  {"o", orientation}, {"name", haveName ? name : ""},
                                                  {"now", now}, {"rnd", rnd}}
                                                 .dump(-1, ' ', false, json::error_handler_t::replace)));
  if (started.contains("error")) {
    err << "quirefold new: " << started["error"].get<std::string>() << "\n";
    return 2;
  }
  json manifest = json::parse(engine.view("manifest", json{{"now", now}}.dump()));
  model::Random ids(randomChars(24));
  manifest["id"] = model::zid(now, ids);
  // unpackZineFile writes a card with these same five keys, so a change of layout has to be made
  // in both places.
  json card = {{"n", manifest["name"]},
               {"m", now},
               {"th", ""},
               {"tc", ""},
               {"inf", json::parse(engine.view("summary", "{}"))}};

  // folderName shapes only the default, in the current directory; a path given with -o is used as
  // typed.
  fs::path folder = dir.empty() ? fs::current_path() / folderName(manifest["name"].get<std::string>()) : fs::path(dir);
  std::error_code ec;
  if (fs::exists(folder, ec)) {
    // An existing empty folder is accepted. One that cannot be listed is refused, because is_empty
    // returns false on an error.
    if (!fs::is_directory(folder, ec) || !fs::is_empty(folder, ec)) {
      err << "quirefold new: " << folder.string() << " exists and is not an empty folder\n";
      return 1;
    }
  }
  // Whole or not at all: a failure never leaves a half-made zine folder.
  const int failure = files::makeWholeFolder(folder.string(), [&](const std::string& staging) {
    // The callback answers 0 or an error number, which systemReason later puts into words. errno
    // is returned straight after mkdir, before another call can change it.
    if (mkdir((staging + "/p").c_str(), 0777) != 0) return errno;
    int e = files::replaceFile(staging + "/zine.json", std::string_view(manifest.dump()));
    return e ? e : files::replaceFile(staging + "/card.json", std::string_view(card.dump()));
  });
  if (failure) {
    err << "quirefold new: could not make " << folder.string() << ": " << files::systemReason(failure) << "\n";
    return 1;
  }
  out << folder.string() << "\n";
  return 0;
}

int runInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string path;
  bool asJson = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--json") {
      asJson = true;
    } else if (!args[i].empty() && args[i][0] == '-') {
      // A path that itself starts with a dash has to be written as ./-name to get past this test.
      err << "quirefold info: unknown option " << args[i] << " (only --json)\n";
      return 2;
    } else if (path.empty()) {
      path = args[i];
    } else {
      err << "quirefold info: one zine at a time\n";
      return 2;
    }
  }
  if (path.empty()) {
    err << "quirefold info: which zine? (a zine folder, its zine.json or a .zine file)\n";
    return 2;
  }
  const std::string opening = tx("Could not open project: ");
  fs::path file = path;
  std::error_code ec;
  // Only file is extended to the manifest inside a folder; path stays as typed for the .zine
  // branch. A path that does not exist is no directory, so it fails later, on reading.
  if (fs::is_directory(file, ec)) file /= "zine.json";
  std::string text;
  if (native::isZineFile(path)) {
    // Only the manifest: a list entry's few ranges, however large the file.
    try {
      // Turned back into text so that a .zine file goes through the same zine.open as a plain
      // manifest.
      text = output::zineRead(native::rangeFile(path), false).manifest.dump();
    } catch (const Error& e) {
      err << opening << e.what() << "\n";
      return 1;
    }
  } else if (int failure = files::readFileText(file.string(), text)) {
    err << opening << "cannot read " << file.string() << ": " << files::systemReason(failure) << "\n";
    return 1;
  }
  Engine engine;
  // The manifest travels as a string inside the request, so broken JSON in the file comes back as
  // the engine's error and does not make this parse throw.
  json opened = json::parse(engine.dispatch(
      json{{"a", "zine.open"}, {"manifest", text}, {"now", nowMs()}, {"rnd", randomChars(24)}}.dump(
          -1, ' ', false, json::error_handler_t::replace)));
  if (opened.contains("error")) {
    err << opening << opened["error"].get<std::string>() << "\n";
    return 1;
  }
  json editor = json::parse(engine.view("editor", "{}"));
  // Only the photo bank is read from this view, so the time passed in does not matter and can be
  // 0.
  json manifest = json::parse(engine.view("manifest", json{{"now", 0}}.dump()));

  json sheets = json::array();
  for (const json& s : editor["sheets"])
    sheets.push_back({{"name", s["name"]},
                      {"fold", s["fold"]},
                      {"foldName", s["foldName"]},
                      {"variant", s["variant"]},
                      {"vi", s["vi"]},
                      {"paper", s["paper"]},
                      {"orientation", s["o"]},
                      {"sides", s["sides"]}});
  json photos = json::array();
  for (const json& p : manifest["bank"]) photos.push_back({{"id", p["id"]}, {"name", p["name"]}, {"type", p["type"]}});
  json pages = json::array();
  // The engine counts sheets, sides and panels from 0, so its panel 11 is reported as 12; number
  // is passed on as it comes.
  for (const json& p : json::parse(engine.view("pages", "{}")))
    pages.push_back({{"number", p["number"]}, {"label", p["label"]}, {"sheet", p["sheet"].get<int>() + 1},
                     {"side", p["side"].get<int>() + 1}, {"panel", p["panel"].get<int>() + 1}, {"turn", p["turn"]}});
  // The first sheet speaks for the whole zine here. There has to be one, and the engine refuses a
  // file without sheets.
  const json& first = sheets[0];
  json info = {{"name", editor["name"]}, {"fold", first["fold"]},     {"paper", first["paper"]},
               {"orientation", first["orientation"]}, {"sheets", sheets}, {"pages", pages},
               {"photos", photos}};
  // The JSON keeps labels and the p or l codes as the engine gives them; only the text below goes
  // through tx.
  if (asJson) {
    out << info.dump(2) << "\n";
    return 0;
  }
  auto orientationWord = [](const json& o) { return o == "l" ? tx("landscape") : tx("portrait"); };
  out << editor["name"].get<std::string>() << "\n";
  out << "  " << first["foldName"].get<std::string>() << " (" << first["fold"].get<std::string>() << "), "
      << first["paper"].get<std::string>() << ", " << orientationWord(first["orientation"]) << "\n";
  out << tx("Sheets") << ": " << sheets.size() << "\n";
  for (size_t i = 0; i < sheets.size(); ++i) {
    const json& s = sheets[i];
    // One side has a phrase of its own; other counts are filled into {0}.
    int sides = s["sides"].get<int>();
    out << "  " << (i + 1) << ". " << s["name"].get<std::string>() << " \xE2\x80\x94 "
        << s["foldName"].get<std::string>() << ", " << s["variant"].get<std::string>() << ", "
        << s["paper"].get<std::string>() << " " << orientationWord(s["orientation"]) << ", "
        << (sides == 1 ? tx("one side") : tx("{0} sides", {std::to_string(sides)})) << "\n";
  }
  // Sheets, sides and panels count from 1 here, as render and export take them.
  out << tx("Pages") << ": " << pages.size() << "\n";
  for (const json& p : pages)
    out << "  " << p["number"].get<int>() << ". " << tx(p["label"].get<std::string>()) << " \xE2\x80\x94 "
        << tx("sheet") << " " << p["sheet"].get<int>() << ", " << tx("side") << " " << p["side"].get<int>() << ", "
        << tx("panel") << " " << p["panel"].get<int>() << "\n";
  out << tx("Photos") << ": " << photos.size() << "\n";
  for (const json& p : photos)
    out << "  " << p["id"].get<std::string>() << "  " << p["name"].get<std::string>() << "  "
        << p["type"].get<std::string>() << "\n";
  return 0;
}

}  // namespace qf::cli
