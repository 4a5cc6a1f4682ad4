#pragma once
// The zine's one JSON form. The store's zine.json, the .zine file, versions
// and undo snapshots all carry it. Writing uses the short keys, leaves out
// every unset value and every key beginning with "_", and writes whole
// numbers without a fraction, so write → read → write gives the same bytes.
// Reading accepts every older form too (engine/model/manifest_legacy.h).
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/model/uid.h"
#include "engine/model/zine.h"

namespace qf::model {

// The manifest format this program writes.
constexpr int manifestVersion = 3;

// A number as the manifest writes it: whole values as integers.
nlohmann::json num(double v);

nlohmann::json frameJson(const Frame& frame);
nlohmann::json sideJson(const SheetSide& side);
nlohmann::json spineJson(const Spine& spine);
// One entry of `docs`: every field of the sheet, no runtime state.
nlohmann::json sheetJson(const Sheet& sheet);
nlohmann::json photoJson(const Photo& photo);

// The whole manifest; `saved` is the time of writing. `id` and `source` are
// the zine's store id and import fingerprint when it has them.
nlohmann::json manifestJson(const Zine& zine, long long saved);

// The summary a card (`inf`) or a .zine (`info`) carries: sheets, pages (the
// distinct labels of each sheet, summed), folds (distinct fold names in sheet
// order), paper (distinct paper names joined by ", "), pics.
nlohmann::json summaryJson(const Zine& zine);

struct ReadOptions {
  Random* rnd = nullptr;  // for spine defaults; required when a spine needs completing
  std::string font;       // first switched-on type face, for spine defaults
  // When given, the photos the caller could load, by id ({type, size}):
  // Pictures entries missing here are left out, as photos that failed to load.
  const nlohmann::json* photos = nullptr;
};

// Reads a manifest (an object, or text holding one) into a zine, or throws
// qf::Error with the reason ("unknown fold type X", "no sheets in file", …).
// The zine's active sheet is `sa` clamped; every sheet shows side 0.
Zine readManifest(const nlohmann::json& manifest, const ReadOptions& options);
Zine readManifestText(std::string_view text, const ReadOptions& options);

}  // namespace qf::model
