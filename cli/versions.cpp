/*
 * Lists the versions kept in a zine's v folder, or puts one back as zine.json. runVersions finds
 * the folder with findZine and reads the versions once with listVersions; a version's place in
 * that newest-first list is both the number shown and the number --restore takes. A restore has a
 * fixed order: check the chosen version, keep the current zine with keepVersion, then replace
 * zine.json, so a failure in the first two steps leaves zine.json as it was. Usage mistakes give
 * status 2, a zine or version that can't be found gives 1.
 */
#include "cli/versions.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/system_input.h"
#include "engine/model/json_read.h"
#include "engine/store/version_words.h"
#include "engine/store/versions.h"
#include "native/files/read_file.h"
#include "native/files/replace_file.h"
#include "native/files/system_reason.h"
#include "native/store_root.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kUsage = "usage: quirefold versions ZINE [--json] [--restore N] [--store DIR]\n";
// A manifest with its version pictures stays far below this.
constexpr std::size_t kVersionLimit = 64u << 20;

// On failure reason gets the cause and the path; on success it is left as it was.
std::optional<json> readJsonFile(const fs::path& path, std::string& reason) {
  std::string text;
  if (int e = files::readFileText(path.string(), text, kVersionLimit)) {
    reason = files::systemReason(e) + ": " + path.string();
    return std::nullopt;
  }
  try {
    return model::readJson(text);
  } catch (const std::exception& ex) {
    reason = std::string(ex.what()) + ": " + path.string();
    return std::nullopt;
  }
}

// The zine's folder: a path to it, its lasting id in the store, or the one
// zine of the store with that name.
std::optional<fs::path> findZine(const std::string& zine, const fs::path& root, std::string& reason) {
  std::error_code ec;
  if (fs::is_regular_file(fs::path(zine) / "zine.json", ec)) return fs::path(zine);
  // Text with a slash can't be a folder's id, but it may still match a card's name below.
  if (zine.find('/') == std::string::npos && fs::is_regular_file(root / zine / "zine.json", ec)) return root / zine;
  std::vector<fs::path> named;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::string ignored;
    auto card = readJsonFile(it->path() / "card.json", ignored);
    // Cards marked deleted don't count, so a deleted zine doesn't make a name ambiguous. Two live
    // zines with the name do, and the reason then asks for an id.
    if (card && card->is_object() && card->value("n", "") == zine && !card->contains("deleted"))
      named.push_back(it->path());
  }
  if (named.size() == 1) return named[0];
  reason = named.empty() ? "no zine " + zine + " in " + root.string()
                         : std::to_string(named.size()) + " zines are named " + zine + "; give its id";
  return std::nullopt;
}

struct Listed {
  // Taken from the file's name, not from the JSON inside, so that pruning can rebuild the name
  // from it.
  long long t;
  fs::path file;
  json version;
};

// Newest first; unreadable ones are told on `err` and left out.
std::vector<Listed> listVersions(const fs::path& dir, std::ostream& err) {
  std::vector<Listed> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir / "v", ec), end; !ec && it != end; it.increment(ec)) {
    auto t = store::versionFileTime(it->path().filename().string());
    // A file whose name gives no time, such as notes.json, is passed over in silence; one named as
    // a version gets a message when it can't be read.
    if (!t) continue;
    std::string reason;
    auto v = readJsonFile(it->path(), reason);
    if (!v || !v->is_object()) {
      err << "quirefold versions: left out " << (reason.empty() ? it->path().string() : reason) << "\n";
      continue;
    }
    out.push_back({*t, it->path(), std::move(*v)});
  }
  std::sort(out.begin(), out.end(), [](const Listed& a, const Listed& b) { return a.t > b.t; });
  return out;
}

// Minutes east of UTC at that very moment, so summer time counts: an offset of 7200 seconds gives
// 120. A time that can't be converted gives 0.
int localOffsetMinutes(long long ms) {
  std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

// The contains test has to come first, as [] on a const json needs the key to be there. A fraction
// or a text gives 0 too.
long long count(const json& v, const char* key) {
  return v.contains(key) && v[key].is_number_integer() ? v[key].get<long long>() : 0;
}

// Writes the version unless it repeats the newest, and prunes; 0 or an errno.
int keepVersion(const fs::path& dir, const json& version, const std::vector<Listed>& old) {
  // Needs old newest first, as listVersions gives it, since only old[0] is compared. For a repeat
  // nothing is written and nothing pruned.
  if (!old.empty() && store::sameVersionContents(old[0].version.value("man", json()), version["man"])) return 0;
  std::error_code ec;
  fs::create_directories(dir / "v", ec);
  if (ec) return ec.value();
  const long long t = version["t"].get<long long>();
  // Written before old versions are removed, so a failed write costs none of them.
  if (int e = files::replaceFile((dir / "v" / (std::to_string(t) + ".json")).string(), version.dump())) return e;
  std::vector<long long> times{t};
  for (const Listed& l : old) times.push_back(l.t);
  // The result of remove is not looked at: a version that stays behind doesn't fail the restore.
  // Unreadable versions aren't in old, so they aren't offered for pruning.
  for (long long gone : store::versionsToPrune(times, t)) fs::remove(dir / "v" / (std::to_string(gone) + ".json"), ec);
  return 0;
}

}  // namespace

int runVersions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string zine;
  bool asJson = false;
  std::optional<long long> restore;
  fs::path root;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--json") {
      asJson = true;
    } else if (args[i] == "--store" && i + 1 < args.size()) {
      root = args[++i];
    } else if (args[i] == "--restore" && i + 1 < args.size()) {
      const std::string& n = args[++i];
      // Length and digits are checked before stoll, which throws on other text and on overflow.
      // "007" passes as 7; "0" is refused by the last test.
      if (n.empty() || n.size() > 6 || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
          std::stoll(n) < 1) {
        err << "quirefold versions: --restore takes a version's number in the list, from 1\n" << kUsage;
        return 2;
      }
      restore = std::stoll(n);
    } else if (zine.empty() && !args[i].starts_with("-")) {
      zine = args[i];
    } else {
      err << "quirefold versions: unknown option " << args[i] << "\n" << kUsage;
      return 2;
    }
  }
  if (zine.empty()) {
    err << kUsage;
    return 2;
  }
  if (root.empty()) root = native::defaultStoreRoot();
  std::string reason;
  auto dir = findZine(zine, root, reason);
  if (!dir) {
    err << "quirefold versions: " << reason << "\n";
    return 1;
  }
  std::vector<Listed> versions = listVersions(*dir, err);
  // Read once, so the kept version, the new saved time and the day wording share one moment.
  const long long now = nowMs();

  if (restore) {
    if (*restore > static_cast<long long>(versions.size())) {
      err << "quirefold versions: " << dir->filename().string() << " has " << versions.size() << " version"
          << (versions.size() == 1 ? "" : "s") << "\n";
      return 1;
    }
    const json chosen = versions[static_cast<size_t>(*restore - 1)].version;
    if (!chosen.contains("man") || !chosen["man"].is_object()) {
      err << "quirefold versions: that version has no zine in it\n";
      return 1;
    }
    // A zine.json that can't be read stops the restore, since there would be nothing to keep as a
    // version.
    auto current = readJsonFile(*dir / "zine.json", reason);
    if (!current) {
      err << "quirefold versions: " << reason << "\n";
      return 1;
    }
    const std::string zid = dir->filename().string();
    // The zine as it is stays one step away, as a restore in the window does.
    if (int e = keepVersion(*dir, store::versionOfManifest(*current, zid, "restore", now), versions)) {
      err << "quirefold versions: " << files::systemReason(e) << ": " << (*dir / "v").string() << "\n";
      return 1;
    }
    json man = chosen["man"];
    // Only the id and the saved time are set anew; the rest goes back as the version held it.
    man["id"] = zid;
    man["saved"] = now;
    if (int e = files::replaceFile((*dir / "zine.json").string(), man.dump())) {
      err << "quirefold versions: " << files::systemReason(e) << ": " << (*dir / "zine.json").string() << "\n";
      return 1;
    }
    out << "Restored the version of " << store::versionDayTime(chosen.value("t", 0LL), now, localOffsetMinutes(now))
        << " (" << man.value("name", "") << ")\n";
    return 0;
  }

  const int tz = localOffsetMinutes(now);
  json rows = json::array();
  for (size_t i = 0; i < versions.size(); ++i) {
    const json& v = versions[i].version;
    const std::string why = v.value("why", "auto");
    rows.push_back({{"n", i + 1},
                    {"t", versions[i].t},
                    {"why", why},
                    {"name", v.value("n", "")},
                    {"sheets", count(v, "ns")},
                    {"photos", count(v, "np")},
                    {"file", versions[i].file.string()}});
    if (!asJson)
      out << i + 1 << "  " << store::versionDayTime(versions[i].t, now, tz) << "  "
          << store::versionReason(why, count(v, "ns"), count(v, "np")) << "  " << v.value("n", "") << "\n";
  }
  if (asJson)
    out << json{{"zine", dir->string()}, {"versions", rows}}.dump(2) << "\n";
  else if (rows.empty())
    out << "No versions of " << dir->filename().string() << " yet\n";
  return 0;
}

}  // namespace qf::cli
