#pragma once
// How an opened .zine file is matched with the zines already kept: its
// fingerprint (the same file, unchanged), the zine id it carries (the zine it
// was exported from), and the contents key that says whether two manifests
// hold the same zine.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf::library {

// "f:" + the file's path (its name when it has none) + "|" + its size in
// bytes + "|" + its modification time in ms.
std::string importFingerprint(std::string_view pathOrName, long long size, long long mtime);

// The JSON of [name, sheets, zine filters or null, photo ids in order],
// without keys beginning with "_": equal keys mean the same zine, and any
// change of photos, placement, crops, texts, filters, sheets or name makes
// them differ. A manifest that is not an object gives an empty key, which
// never equals another.
std::string contentsKey(const nlohmann::json& manifest);

// A zine that could be the file's: one open in the editor (with an id) or
// one in the store.
struct KeptZine {
  std::string zid;
  std::string source;  // its import fingerprint, if any
  bool open = false;
};

struct ImportCandidate {
  std::string zid;
  bool open = false;
  bool byFingerprint = false;  // else it carries the file's zine id
};

// The zines to compare with the file, in the order to try them: those whose
// source is the fingerprint first, then those whose id is the file's; open
// zines before stored ones, and each zine once.
std::vector<ImportCandidate> importCandidates(std::string_view fingerprint, std::string_view fileId,
                                              const std::vector<KeptZine>& kept);

}  // namespace qf::library
