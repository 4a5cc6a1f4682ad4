// Versions of a zine as the page asks for them: the capture of one, which
// files are versions, whether a new one is written and what it prunes, and
// the words that name them. The page reads and writes v/ and keeps the
// editing clock; putting a version back is the editor's `zine.restore`.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/store/save_plan.h"
#include "engine/store/version_words.h"
#include "engine/store/versions.h"

namespace qf::api {

using nlohmann::json;

namespace {

// Unlike an optional list, a missing or null value is an error here. The result refers into the
// arguments and is not a copy, so it must not outlive them.
const json& listArg(const json& a, const char* key) {
  const json& v = member(a, key);
  if (!v.is_array()) throw Error(tx("Argument {0} must be a list.", {key}));
  return v;
}

// As a view this can't give the zine an id: `zid` is whatever the zine already has. The reason is
// checked before any other work is done.
json captureView(const json& args, const Engine::State& st) {
  std::string why = stringArg(args, "why");
  if (!store::isVersionReason(why)) throw Error(tx("Unknown version reason {0}.", {why}));
  const model::Zine& z = st.editor.zineAt(static_cast<int>(indexArgOr(args, "zine", -1)));
  const json& last = member(args, "lastFx");
  // A null lastFx stays unset, which versionRecord can tell apart from a time of 0. Any other
  // value must be a whole number.
  std::optional<long long> lastFx;
  if (!last.is_null()) lastFx = integerArg(args, "lastFx");
  json version = store::versionRecord(z, why, integerArg(args, "now"), lastFx);
  // A null record means there is no version to write, and the page gets null as its answer.
  if (version.is_null()) return nullptr;
  // This list is read leniently: entries that are not strings are skipped, and without a list
  // nothing counts as being on disk, so the worst outcome is that a photo is written again.
  std::set<std::string> disk;
  if (const json& d = member(args, "onDisk"); d.is_array())
    for (const json& f : d)
      if (f.is_string()) disk.insert(f.get<std::string>());
  json writes = json::array();
  // Chosen from the version's own manifest, and before the version is moved into the answer.
  for (const store::PhotoWrite& w : store::photosToWrite(version["man"], disk))
    writes.push_back({{"id", w.id}, {"f", w.f}, {"type", w.type}});
  return {{"zid", z.storeId}, {"version", std::move(version)}, {"write", std::move(writes)}};
}

// Picks the versions out of a folder's file names. A name that doesn't yield a time is left out,
// so other files may lie in the same folder.
json filesView(const json& args, const Engine::State&) {
  std::vector<std::pair<long long, std::string>> found;
  for (const json& n : listArg(args, "names"))
    if (n.is_string())
      if (auto t = store::versionFileTime(n.get<std::string>())) found.emplace_back(*t, n.get<std::string>());
  // Newest first. The order of two files with the same time is not fixed, as std::sort doesn't
  // keep equal entries in place.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  json out = json::array();
  for (const auto& [t, name] : found) out.push_back({{"t", t}, {"name", name}});
  return out;
}

json planView(const json& args, const Engine::State&) {
  long long now = integerArg(args, "now");
  const json& newest = member(args, "newest");
  // If nothing has changed since the newest version, none is written and none is pruned. `man` is
  // needed only when there is a newest version to compare it with.
  if (!newest.is_null() && store::sameVersionContents(newest, arg(args, "man")))
    return {{"write", false}, {"prune", json::array()}};
  // The braces make a list holding the one value `now`; parentheses would ask for that many
  // entries. The version about to be written has to be counted when deciding which older ones to
  // prune.
  std::vector<long long> times{now};
  for (const json& t : listArg(args, "times"))
    if (t.is_number_integer()) times.push_back(t.get<long long>());
  return {{"write", true}, {"prune", store::versionsToPrune(times, now)}};
}

// Answers in the order given, one entry for each version, so the page can match them up by
// position. Each version needs its time `t`, and one without it fails the whole call.
json wordsView(const json& args, const Engine::State&) {
  long long now = integerArg(args, "now");
  int tz = static_cast<int>(integerArg(args, "tz"));
  json out = json::array();
  for (const json& v : listArg(args, "versions")) {
    if (!v.is_object()) throw Error(tx("Argument {0} must be a list.", {"versions"}));
    long long t = integerArg(v, "t");
    // A version without a usable reason is worded as an automatic one, and missing counts become
    // 0, so incomplete records can still be listed.
    std::string why = member(v, "why").is_string() ? v["why"].get<std::string>() : "auto";
    long long ns = member(v, "ns").is_number_integer() ? v["ns"].get<long long>() : 0;
    long long np = member(v, "np").is_number_integer() ? v["np"].get<long long>() : 0;
    out.push_back({{"time", store::versionTimeOfDay(t, tz)},
                   {"day", store::versionDay(t, now, tz)},
                   {"dayTime", store::versionDayTime(t, now, tz)},
                   {"size", store::versionSize(ns, np)},
                   {"reason", store::versionReason(why, ns, np)},
                   {"menu", store::versionMenuLabel(why, t, now, tz)}});
  }
  return out;
}

json sidesView(const json& args, const Engine::State&) { return store::versionSheetSides(arg(args, "man")); }

// The page supplies both times, so the engine keeps no timer of its own for automatic versions.
json dueView(const json& args, const Engine::State&) {
  return store::autoVersionDue(integerArg(args, "latest"), integerArg(args, "now"));
}

}  // namespace

// Everything here is a view with read-only state, so asking about versions can't change a zine or
// add an undo step.
void registerVersionActions(Actions&, Views& views) {
  views["versions.capture"] = captureView;
  views["versions.files"] = filesView;
  views["versions.plan"] = planView;
  views["versions.words"] = wordsView;
  views["versions.due"] = dueView;
  views["versions.sides"] = sidesView;
}

}  // namespace qf::api
