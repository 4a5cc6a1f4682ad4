/*
 * Prints the live zines of a store folder, newest save first, as text lines or as one JSON object.
 * runStore reads the options, pairs each real subfolder with its parsed card.json and hands the
 * pairs to store::listStore, which separates live from deleted. The live cards become JSON rows
 * that both output forms print from, so the two agree on order and numbers. A card that can't be
 * read becomes null rather than an error, so one bad folder doesn't stop the listing.
 */
#include "cli/store_list.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "cli/system_input.h"
#include "engine/error.h"
#include "engine/model/json_read.h"
#include "engine/store/listing.h"
#include "native/files/read_file.h"
#include "native/files/system_reason.h"
#include "native/store_root.h"

namespace qf::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kUsage = "usage: quirefold store list [--json] [--store DIR]\n";

// A card is small; anything much larger is not one.
constexpr std::size_t kCardLimit = 8u << 20;

json readCard(const fs::path& folder) {
  std::string text;
  if (files::readFileText((folder / "card.json").string(), text, kCardLimit)) return nullptr;
  try {
    return model::readJson(text);
  } catch (const std::exception&) {
    return nullptr;  // a damaged card lists nothing, as in the window
  }
}

// The local date and time of a save, to the minute; "–" for none.
std::string savedText(long long ms) {
  if (ms <= 0) return "\xE2\x80\x93";
  std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  if (!localtime_r(&t, &local)) return "\xE2\x80\x93";
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
  return buf;
}

long long integerField(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return 0;
  double v = it->get<double>();
  return v >= 0 && v < 9e15 ? static_cast<long long>(v) : 0;
}

}  // namespace

int runStore(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 2 || args[1] != "list") {
    err << kUsage;
    return 2;
  }
  bool asJson = false;
  fs::path root;
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--json") {
      asJson = true;
    } else if (args[i] == "--store" && i + 1 < args.size()) {
      root = args[++i];
    } else {
      // A last --store with no value after it lands here too.
      err << "quirefold store list: unknown option " << args[i] << "\n" << kUsage;
      return 2;
    }
  }
  if (root.empty()) root = native::defaultStoreRoot();

  std::vector<store::StoreFolder> folders;
  std::error_code ec;
  fs::directory_iterator it(root, ec);
  // A root that doesn't exist yet counts as an empty store: ec stays set, the loop below is
  // skipped and the status is 0.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    err << "quirefold store list: cannot read " << root.string() << ": " << files::systemReason(ec.value()) << "\n";
    return 1;
  }
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // Links are never zines of the store's own: the window does not list them either.
    if (!it->is_directory(ec) || it->is_symlink(ec)) continue;
    folders.push_back({it->path().filename().string(), readCard(it->path())});
  }
  // Directory order is unspecified; sorting by folder name gives listStore the same order on every
  // run.
  std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  const store::Listing listing = store::listStore(folders, nowMs(), {});

  json rows = json::array();
  for (const json& e : listing.live) {
    const json& inf = e.contains("inf") && e["inf"].is_object() ? e["inf"] : json::object();
    rows.push_back({{"name", e.value("n", "")},
                    {"id", e.value("zid", "")},
                    {"sheets", integerField(inf, "sheets")},
                    {"pages", integerField(inf, "pages")},
                    {"saved", integerField(e, "m")}});
  }
  // Stable, so zines with equal save times keep the order listStore gave them; a card without a
  // time has 0 and goes last.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const json& a, const json& b) { return a["saved"].get<long long>() > b["saved"].get<long long>(); });
  if (asJson) {
    out << json{{"store", root.string()}, {"zines", rows}, {"deleted", listing.deleted.size()}}.dump(2) << "\n";
    return 0;
  }
  if (rows.empty()) out << "No zines in " << root.string() << "\n";
  for (const json& r : rows)
    out << r["name"].get<std::string>() << "  " << r["id"].get<std::string>() << "  " << r["sheets"].get<long long>()
        << (r["sheets"] == 1 ? " sheet, " : " sheets, ") << r["pages"].get<long long>()
        << (r["pages"] == 1 ? " page, " : " pages, ") << "saved " << savedText(r["saved"].get<long long>()) << "\n";
  if (!listing.deleted.empty()) out << listing.deleted.size() << " in Recently deleted\n";
  return 0;
}

}  // namespace qf::cli
