/*
 * Builds the keys by which an opened file is recognised and lists the kept zines worth comparing
 * with it. The fingerprint is plain text compared character for character, so a changed path, size
 * or time no longer matches.
 */
#include "engine/library/import_key.h"

#include <set>

namespace qf::library {

using nlohmann::json;

namespace {

json withoutRuntime(const json& v) {
  if (v.is_object()) {
    json out = json::object();
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it.key().empty() || it.key()[0] != '_') out[it.key()] = withoutRuntime(it.value());
    return out;
  }
  if (v.is_array()) {
    json out = json::array();
    for (const json& e : v) out.push_back(withoutRuntime(e));
    return out;
  }
  return v;
}

// A missing key and an explicit null read the same. The static null outlives the call, which makes
// returning a reference possible.
const json& member(const json& j, const char* key) {
  static const json none;
  auto it = j.find(key);
  return it == j.end() ? none : *it;
}

}  // namespace

std::string importFingerprint(std::string_view pathOrName, long long size, long long mtime) {
  return "f:" + std::string(pathOrName) + "|" + std::to_string(size) + "|" + std::to_string(mtime);
}

std::string contentsKey(const json& manifest) {
  if (!manifest.is_object()) return {};
  json ids = json::array();
  if (const json& bank = member(manifest, "bank"); bank.is_array())
    for (const json& p : bank) ids.push_back(p.is_object() ? member(p, "id") : json());
  return json::array({member(manifest, "name"), withoutRuntime(member(manifest, "docs")),
                      withoutRuntime(member(manifest, "fx")), ids})
      .dump();
}

std::vector<ImportCandidate> importCandidates(std::string_view fingerprint, std::string_view fileId,
                                              const std::vector<KeptZine>& kept) {
  std::vector<ImportCandidate> out;
  std::set<std::string> taken;
  const auto pass = [&](bool byFingerprint, bool open) {
    for (const KeptZine& k : kept) {
      // An id already taken is skipped, so a zine found by fingerprint is not listed again by id,
      // nor its stored copy after the open one.
      if (k.open != open || k.zid.empty() || taken.count(k.zid)) continue;
      bool match = byFingerprint ? !fingerprint.empty() && k.source == fingerprint : !fileId.empty() && k.zid == fileId;
      if (!match) continue;
      taken.insert(k.zid);
      out.push_back({k.zid, open, byFingerprint});
    }
  };
  pass(true, true);
  pass(true, false);
  pass(false, true);
  pass(false, false);
  return out;
}

}  // namespace qf::library
