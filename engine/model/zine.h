#pragma once
// The zine document: plain, copyable values that the tools change in place.
// Its one JSON form is the manifest (engine/model/manifest.h); keys the codec
// does not know are kept in `extra` so a newer program's fields survive a
// round trip.
//
// Lengths are millimetres on paper; text positions are fractions of the side;
// crop offsets and stroke points are fractions of the upright frame or page;
// angles are degrees; times are milliseconds since 1970; colours are "#RRGGBB".
//
// The fold catalogue already has a `Side` (a fold's printed side: cells and
// cuts); a sheet's printed side with its content is `SheetSide` here.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/model/folds.h"

namespace qf::model {

// A look (stack form: on, m, ex, st). Held as JSON in its normal form
// (`fxClean`); null means no look.
using Look = nlohmann::json;

// The look's normal form: null for a missing or empty stack; otherwise `on`
// true unless it was false, `m` "some" only when it was "some", a copy of
// `ex` (empty when missing), and entries with exactly `id`, `n`, `a` (a
// number) and a shallow copy of `p`.
Look fxClean(const nlohmann::json& fx);

// A frame's own look; it applies only while `id` equals the frame's photo.
struct FrameLook {
  std::string id;
  Look fx;
  bool operator==(const FrameLook&) const = default;
};

// Marks a frame filled by splitting one image across covers.
struct CoverPiece {
  int C = 1, R = 1, k = 0;  // columns, rows, this piece (row-major from 0)
  bool operator==(const CoverPiece&) const = default;
};

// One half of a photo running across two neighbouring pages.
struct Span {
  std::string key;       // shared by both halves
  int index = 0;         // 0 left, 1 right; -1 in older files that did not say
  std::string id;        // the photo; the link counts only while it equals the frame's
  double width = 0, height = 0;  // the planned frame size
  double origin = 0, oy = 0;     // the planned x and y crop
  double scale = 1;              // the planned zoom
  std::array<double, 4> last{0, 0, 1, 0};  // x, y, z, r after the last synchronisation
  nlohmann::json extra = nlohmann::json::object();
  bool operator==(const Span&) const = default;
};

// A frame, or one part of a split frame. Exactly one of: a photo (`id` not
// empty), empty (`id` empty and not split), split (`parts` holds A and B,
// own `id` empty, own crop at defaults).
struct Frame {
  std::string id;  // the photo's id; empty for none (written as the number 0)
  double x = 0, y = 0, z = 1, r = 0;  // crop

  // Split: `d` 'x' side by side or 'y' stacked (0 when not split), `k` the
  // first part's share, `parts` A then B (A left or top on the upright page).
  char d = 0;
  double k = 0.5;
  std::vector<Frame> parts;
  nlohmann::json spExtra = nlohmann::json::object();

  // Spacing and corners: only meaningful on the top level of a split tree.
  std::optional<double> pd;                 // own spacing; none: the sheet's pad
  std::optional<std::array<double, 4>> pp;  // top, right, bottom, left; replaces pd
  std::optional<double> rc;                 // own corner radius; none: the sheet's rc

  // These belong to the part that holds the photo.
  std::optional<FrameLook> look;
  std::optional<CoverPiece> mo;
  std::optional<Span> span;

  nlohmann::json extra = nlohmann::json::object();

  bool split() const { return d != 0 && parts.size() == 2; }
  bool empty() const { return id.empty() && !split(); }
  bool operator==(const Frame&) const = default;
};

struct Text {
  std::string t;          // lines separated by line feeds
  double x = 0.5, y = 0.5;  // centre, fractions of the side
  double rot = 0;
  std::string font;
  int w = 400;            // 100, 300, 400, 600 or 700
  double fs = 8;          // mm
  std::optional<double> ls;  // letter spacing, % of fs; none = 0
  std::string col = "#1E1A16";
  // Background box; values stay unset until the box is first switched on.
  std::optional<bool> bg;
  std::optional<std::string> bgc;
  std::optional<double> bga, bgp, bgr;
  // Drop shadow.
  std::optional<bool> on;
  std::optional<std::string> sc;
  std::optional<double> sa, sg, sd, sb;
  nlohmann::json extra = nlohmann::json::object();
  bool operator==(const Text&) const = default;
};

struct Stroke {
  std::string k = "pen";  // pen, marker, pencil, erase
  std::string c = "#1E1A16";
  double w = 0.01;        // share of the page's short side
  std::vector<std::array<double, 3>> p;  // x, y (upright-page fractions), pressure
  nlohmann::json extra = nlohmann::json::object();
  bool operator==(const Stroke&) const = default;
};

// One page's markup: its strokes and optionally a markup picture.
struct Ink {
  std::vector<Stroke> l;
  std::optional<std::string> m;  // markup-picture id (the zine's mk)
  nlohmann::json extra = nlohmann::json::object();
  bool operator==(const Ink&) const = default;
};

struct SheetSide {
  std::vector<Frame> frames;  // one per cell, row-major
  std::vector<Text> texts;    // later texts draw over earlier ones
  std::map<int, Ink> ink;     // by panel index; a panel without markup has no entry
  nlohmann::json extra = nlohmann::json::object();
  bool operator==(const SheetSide&) const = default;
};

// The spine strip of a sheet whose fold has a spine side. Always complete in
// memory: a sheet gets its defaults (random strip colour included) when it is
// made or opened, so drawing, saving and comparing never need randomness.
struct Spine {
  bool on = true;
  double w = 4;
  std::string col = "#F2B632";
  std::string pat = "none";  // none, stripes, diagonal, dots, checks, grid
  std::string pc = "#1E1A16";
  double ps = 3;
  std::string t;
  std::string font;
  int wt = 600;
  std::string tc = "#1E1A16";
  double fs = 2.6;
  std::string mode = "cw";  // cw, ccw, down
  double pos = 0;
  std::string sn = "mid";
  double px = 0;
  bool sh = false;
  std::string sc = "#000000";
  double sa = 0.45, sb = 3, sd = 1.5, sg = 120;
  nlohmann::json extra = nlohmann::json::object();
  bool operator==(const Spine&) const = default;
};

// The strip colours a fresh spine draws from.
const std::vector<std::string>& spineInks();
// Fresh spine settings: `col` picked by `pick` (0 ≤ pick < 1) from the ink
// list, `tc` light or dark against it, `font` the first switched-on face.
Spine freshSpine(double pick, const std::string& font);

struct Sheet {
  std::string name;
  std::string f;   // fold id
  int vi = 0;      // variant index
  std::string p;   // paper name
  char o = 'p';    // 'p' or 'l'
  double pw = 210, ph = 297;  // as laid out
  double pad = 0;  // photo spacing
  double rc = 0;   // frame corner radius
  std::vector<SheetSide> sides;  // one per side of the variant
  std::optional<Spine> spine;    // only on folds with a spine side
  std::optional<std::string> fxs;  // "own" or "off"; none: follows the zine look
  Look fx;                         // own look, only with fxs "own"
  nlohmann::json extra = nlohmann::json::object();

  // Runtime only, never written: the side shown when this sheet is current,
  // and, for a sheet added with "+ New sheet", its state when added (the
  // JSON of name, pad, rc, sides and spine) so that deleting it while still
  // untouched needs no question.
  int shownSide = 0;
  std::optional<std::string> addedAs;
  // Runtime only: the key the undo history knows this sheet by.
  std::string undoKey;

  bool operator==(const Sheet&) const = default;
};

// One entry of the zine's Pictures. The photo's bytes live with whoever
// loaded them (the page, the store); the document keeps what the manifest says.
struct Photo {
  std::string id;
  std::string name;
  std::string type = "image/jpeg";
  std::optional<std::string> f;   // store: file name inside the zine's folder
  std::optional<long long> o;     // .zine: PDF object number of the bytes
  std::optional<std::string> t;   // thumbnail as a data:image/ URL
  std::optional<double> d;        // capture (or file) time, > 0
  nlohmann::json extra = nlohmann::json::object();
  // Older files carried the bytes themselves as a data: URL. Kept, and
  // written back, until the photo has a file or object of its own.
  std::optional<std::string> data;
  bool operator==(const Photo&) const = default;
};

struct Zine {
  std::string name = "Untitled zine";
  std::vector<Photo> bank;
  std::vector<Sheet> sheets;  // at least one
  int sa = 0;                 // active sheet
  Look fx;                    // zine look, or null
  nlohmann::json mk = nlohmann::json::object();  // markup pictures by id
  nlohmann::json extra = nlohmann::json::object();  // unknown top-level keys

  // Runtime only, never in the manifest's document part.
  std::string storeId;  // written as the manifest's `id` by the store
  std::string source;   // where it was imported from (store only)
  std::optional<std::string> savedSig;
  // Runtime only: the editor's key for this open zine, the same for as long
  // as its tab is open, so work that outlasts a tab switch finds its zine.
  std::string openKey;

  bool operator==(const Zine&) const = default;
};

// The variant a sheet names; throws qf::Error "unknown fold type ID" when the
// fold or variant does not exist.
const Variant& sheetVariant(const Sheet& sheet);
// True when the sheet's fold has a spine side.
bool hasSpine(const Sheet& sheet);

// A sheet with one empty frame per cell on every side and no texts; pw/ph from
// the paper and orientation. Spine settings are not added here.
Sheet blankSheet(const std::string& name, const std::string& fold, int vi, const std::string& paper, char o,
                 double pad, double rc);
// An empty sheet like `like`: its fold, variant, paper, orientation, size,
// spacing, corners and a copy of its spine settings.
Sheet emptyLike(const Sheet& like, const std::string& name);

// Index of a photo in Pictures, or -1.
int findPhoto(const Zine& zine, const std::string& id);

}  // namespace qf::model
