/*
 * Turns a zine into manifest JSON and back. Writing goes down from the zine through sheets, sides,
 * frames, texts and ink, then adds the photos and the markup pictures still in use. Reading brings
 * older shapes to today's form through the legacy helpers, then walks the same tree, checking
 * types and filling in defaults, and throws Error at the first value it refuses. Unknown keys
 * travel in the `extra` members, so each reader's list of known keys has to match the fields its
 * writer handles.
 */
#include "engine/model/manifest.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/json_read.h"
#include "engine/model/manifest_legacy.h"
#include "engine/model/papers.h"

namespace qf::model {

using nlohmann::json;

json num(double v) {
  // 297.0 becomes 297 while 0.35 stays a double. The bound is 2^53, below which a double holds
  // whole numbers exactly; it also keeps the cast to long long in range. Infinity and NaN fail the
  // first test and stay doubles, which the JSON library writes as null.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9007199254740992.0)
    return json(static_cast<long long>(v));
  return json(v);
}

namespace {

// ---- writing ---------------------------------------------------------------

// Unknown keys go back where they came from; known keys always win.
void putExtra(json& out, const json& extra) {
  if (!extra.is_object()) return;
  // Call this after the fields are in `out`: contains() is what lets a field beat an extra key of
  // the same name. Nulls and keys starting with an underscore are passed over, so runtime notes
  // kept in `extra` do not reach the manifest.
  for (auto it = extra.begin(); it != extra.end(); ++it)
    if (!out.contains(it.key()) && !it.value().is_null() && !(it.key().size() && it.key()[0] == '_'))
      out[it.key()] = it.value();
}

template <typename T>
void putOpt(json& out, const char* key, const std::optional<T>& v) {
  if (v) out[key] = *v;
}
void putOptNum(json& out, const char* key, const std::optional<double>& v) {
  if (v) out[key] = num(*v);
}

json lookJson(const FrameLook& look) {
  json out = {{"id", look.id}};
  if (!look.fx.is_null()) out["fx"] = look.fx;
  return out;
}

json spanJson(const Span& s) {
  json out = {{"key", s.key},       {"id", s.id},         {"width", num(s.width)},
              {"height", num(s.height)}, {"origin", num(s.origin)}, {"oy", num(s.oy)}, {"scale", num(s.scale)},
              {"last", {num(s.last[0]), num(s.last[1]), num(s.last[2]), num(s.last[3])}}};
  if (s.index >= 0) out["index"] = s.index;
  putExtra(out, s.extra);
  return out;
}

json textJson(const Text& t) {
  // These eight keys are written for each text. The optional ones below appear only when set, so a
  // `bga` of 0 stays different from no `bga`.
  json out = {{"t", t.t},         {"x", num(t.x)},   {"y", num(t.y)},    {"rot", num(t.rot)},
              {"font", t.font},   {"w", t.w},        {"fs", num(t.fs)},  {"col", t.col}};
  putOptNum(out, "ls", t.ls);
  putOpt(out, "bg", t.bg);
  putOpt(out, "bgc", t.bgc);
  putOptNum(out, "bga", t.bga);
  putOptNum(out, "bgp", t.bgp);
  putOptNum(out, "bgr", t.bgr);
  putOpt(out, "on", t.on);
  putOpt(out, "sc", t.sc);
  putOptNum(out, "sa", t.sa);
  putOptNum(out, "sg", t.sg);
  putOptNum(out, "sd", t.sd);
  putOptNum(out, "sb", t.sb);
  putExtra(out, t.extra);
  return out;
}

json strokeJson(const Stroke& s) {
  json points = json::array();
  for (const auto& p : s.p) points.push_back({num(p[0]), num(p[1]), num(p[2])});
  json out = {{"k", s.k}, {"c", s.c}, {"w", num(s.w)}, {"p", std::move(points)}};
  putExtra(out, s.extra);
  return out;
}

json inkJson(const Ink& ink) {
  json strokes = json::array();
  for (const Stroke& s : ink.l) strokes.push_back(strokeJson(s));
  json out = {{"l", std::move(strokes)}};
  // `m` is a key into the zine's `mk`; manifestJson collects these to decide which markup pictures
  // to write.
  putOpt(out, "m", ink.m);
  putExtra(out, ink.extra);
  return out;
}

// ---- reading ---------------------------------------------------------------

Error badValue(const std::string& where) { return Error(tx("unexpected value for {0} in the file", {where})); }

// A member, or nullptr when absent or null (null means "not set").
const json* get(const json& obj, const char* key) {
  // find() gives end() on a value that is not an object, so the answer is nullptr there too;
  // readers that must refuse such a value call objectAt first. The pointer leads into `obj` and is
  // good only while that value lives.
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}

std::optional<double> optNum(const json& obj, const char* key) {
  const json* v = get(obj, key);
  if (!v) return std::nullopt;
  // Text such as "4" is refused, not converted, and so are booleans, which the JSON library does
  // not count as numbers.
  if (!v->is_number()) throw badValue(key);
  double d = v->get<double>();
  if (!std::isfinite(d)) throw badValue(key);
  return d;
}
double numOr(const json& obj, const char* key, double fallback) { return optNum(obj, key).value_or(fallback); }

std::optional<std::string> optStr(const json& obj, const char* key) {
  const json* v = get(obj, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw badValue(key);
  return v->get<std::string>();
}
std::string strOr(const json& obj, const char* key, const std::string& fallback) {
  return optStr(obj, key).value_or(fallback);
}

std::optional<bool> optBool(const json& obj, const char* key) {
  const json* v = get(obj, key);
  if (!v) return std::nullopt;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0;  // older files wrote 0/1
  throw badValue(key);
}

int intOr(const json& obj, const char* key, int fallback) {
  auto v = optNum(obj, key);
  if (!v) return fallback;
  // Converting a double outside the range of int is undefined, so the limit comes before the cast.
  // Fractions are cut toward zero: 1.9 gives 1 and -1.9 gives -1.
  if (std::fabs(*v) > 1e9) throw badValue(key);
  return static_cast<int>(std::trunc(*v));
}

const json& objectAt(const json& v, const char* where) {
  if (!v.is_object()) throw badValue(where);
  return v;
}

const json* optList(const json& obj, const char* key) {
  const json* v = get(obj, key);
  if (v && !v->is_array()) throw badValue(key);
  return v;
}

// `known` names the keys the reader puts in fields, `dropped` the keys to let go; neither gets
// into the result. If an optional field were missing from `known`, its old value would come back
// from `extra` on writing after the field had been unset.
json extraOf(const json& obj, std::initializer_list<const char*> known, std::initializer_list<const char*> dropped = {}) {
  json out = json::object();
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& k = it.key();
    if (k.empty() || k[0] == '_' || it.value().is_null()) continue;
    bool skip = false;
    for (const char* n : known) skip = skip || k == n;
    for (const char* n : dropped) skip = skip || k == n;
    if (!skip) out[k] = it.value();
  }
  return out;
}

// An id field: a string, or 0 / empty / absent for none.
std::string idOf(const json& obj, const char* key) {
  const json* v = get(obj, key);
  if (!v) return {};
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number() && v->get<double>() == 0) return {};
  // false also counts as none, while true or a number other than 0 is refused.
  if (v->is_boolean() && !v->get<bool>()) return {};
  throw badValue(key);
}

Span readSpan(const json& j) {
  objectAt(j, "span");
  Span s;
  s.key = idOf(j, "key");
  s.index = intOr(j, "index", -1);
  s.id = idOf(j, "id");
  s.width = numOr(j, "width", 0);
  s.height = numOr(j, "height", 0);
  s.origin = numOr(j, "origin", 0);
  s.oy = numOr(j, "oy", 0);
  s.scale = numOr(j, "scale", 1);
  if (const json* last = optList(j, "last")) {
    if (last->size() != 4) throw badValue("last");
    for (size_t i = 0; i < 4; ++i) {
      if (!(*last)[i].is_number()) throw badValue("last");
      s.last[i] = (*last)[i].get<double>();
    }
  }
  s.extra = extraOf(j, {"key", "index", "id", "width", "height", "origin", "oy", "scale", "last"});
  return s;
}

Frame readFrame(const json& j, int depth) {
  objectAt(j, "frames");
  // Each split goes one level down, so this bounds the recursion here and later in frameJson.
  // readSide starts at 0, which allows 64 splits one inside the other.
  if (depth > 64) throw badValue("sp");
  Frame f;
  f.id = idOf(j, "id");
  f.x = numOr(j, "x", 0);
  f.y = numOr(j, "y", 0);
  f.z = numOr(j, "z", 1);
  f.r = numOr(j, "r", 0);
  if (const json* sp = get(j, "sp")) {
    objectAt(*sp, "sp");
    std::string d = strOr(*sp, "d", "");
    const json* a = optList(*sp, "a");
    // Exactly two parts are required because frameJson uses parts[0] and parts[1] without checking
    // the count.
    if ((d != "x" && d != "y") || !a || a->size() != 2) throw badValue("sp");
    f.d = d[0];
    f.k = numOr(*sp, "k", 0.5);
    for (const json& part : *a) f.parts.push_back(readFrame(part, depth + 1));
    f.spExtra = extraOf(*sp, {"d", "k", "a"});
    // A split frame holds no photo of its own.
    f.id.clear();
    // These are the values a frame without a crop gets. frameJson writes no crop for a split, so
    // keeping what the file said would make the zine differ after a write and a read.
    f.x = f.y = f.r = 0;
    f.z = 1;
  }
  f.pd = optNum(j, "pd");
  if (const json* pp = optList(j, "pp")) {
    if (pp->size() != 4) throw badValue("pp");
    std::array<double, 4> v{};
    for (size_t i = 0; i < 4; ++i) {
      if (!(*pp)[i].is_number()) throw badValue("pp");
      v[i] = (*pp)[i].get<double>();
    }
    f.pp = v;
  }
  f.rc = optNum(j, "rc");
  if (const json* look = get(j, "look")) {
    objectAt(*look, "look");
    f.look = FrameLook{idOf(*look, "id"), fxClean(look->contains("fx") ? (*look)["fx"] : json())};
  }
  if (const json* mo = get(j, "mo")) {
    objectAt(*mo, "mo");
    f.mo = CoverPiece{intOr(*mo, "C", 1), intOr(*mo, "R", 1), intOr(*mo, "k", 0)};
  }
  if (const json* span = get(j, "span")) f.span = readSpan(*span);
  f.extra = extraOf(j, {"id", "x", "y", "z", "r", "sp", "pd", "pp", "rc", "look", "mo", "span"});
  return f;
}

Text readText(const json& j) {
  objectAt(j, "texts");
  Text t;
  t.t = strOr(j, "t", "");
  t.x = numOr(j, "x", 0.5);
  t.y = numOr(j, "y", 0.5);
  t.rot = numOr(j, "rot", 0);
  t.font = strOr(j, "font", "");
  t.w = intOr(j, "w", 400);
  t.fs = numOr(j, "fs", 8);
  // Read without a default so that textJson can leave the key out again; a default here would add
  // keys to files that did not have them.
  t.ls = optNum(j, "ls");
  t.col = strOr(j, "col", "#1E1A16");
  t.bg = optBool(j, "bg");
  t.bgc = optStr(j, "bgc");
  t.bga = optNum(j, "bga");
  t.bgp = optNum(j, "bgp");
  t.bgr = optNum(j, "bgr");
  t.on = optBool(j, "on");
  t.sc = optStr(j, "sc");
  t.sa = optNum(j, "sa");
  t.sg = optNum(j, "sg");
  t.sd = optNum(j, "sd");
  t.sb = optNum(j, "sb");
  t.extra = extraOf(j, {"t", "x", "y", "rot", "font", "w", "fs", "ls", "col", "bg", "bgc", "bga", "bgp", "bgr", "on",
                        "sc", "sa", "sg", "sd", "sb"});
  return t;
}

Stroke readStroke(const json& raw) {
  // Works on a copy in today's form. strokeForm returns anything but an object unchanged, so the
  // check follows it.
  json j = legacy::strokeForm(raw);
  objectAt(j, "l");
  Stroke s;
  s.k = strOr(j, "k", "pen");
  s.c = strOr(j, "c", "#1E1A16");
  s.w = numOr(j, "w", 0.01);
  if (const json* p = optList(j, "p")) {
    for (const json& pt : *p) {
      if (!pt.is_array() || pt.size() < 2 || pt.size() > 3) throw badValue("p");
      // The third number is optional: [0.1, 0.2] becomes 0.1, 0.2, 1. Points of one number or of
      // four are refused.
      std::array<double, 3> v{0, 0, 1};
      for (size_t i = 0; i < pt.size(); ++i) {
        if (!pt[i].is_number()) throw badValue("p");
        v[i] = pt[i].get<double>();
      }
      s.p.push_back(v);
    }
  }
  s.extra = extraOf(j, {"k", "c", "w", "p"});
  return s;
}

std::map<int, Ink> readInk(const json& raw) {
  json ink = legacy::inkForm(raw);
  if (!ink.is_object()) throw badValue("ink");
  std::map<int, Ink> out;
  for (auto it = ink.begin(); it != ink.end(); ++it) {
    const std::string& key = it.key();
    // Only one to six decimal digits pass, so stoi below can neither throw nor overflow. The
    // largest key is 999999; "-1" and "1a" are refused.
    if (key.empty() || key.size() > 6 || key.find_first_not_of("0123456789") != std::string::npos) throw badValue("ink");
    const json& page = objectAt(it.value(), "ink");
    Ink in;
    if (const json* l = optList(page, "l"))
      for (const json& s : *l) in.l.push_back(readStroke(s));
    in.m = optStr(page, "m");
    in.extra = extraOf(page, {"l", "m"});
    out[std::stoi(key)] = std::move(in);
  }
  return out;
}

SheetSide readSide(const json& j, size_t cells) {
  objectAt(j, "sides");
  SheetSide s;
  if (const json* frames = optList(j, "frames"))
    for (const json& f : *frames) s.frames.push_back(readFrame(f, 0));
  if (s.frames.size() > cells) throw badValue("frames");
  s.frames.resize(cells);  // a short list gets empty frames
  if (const json* texts = optList(j, "texts"))
    for (const json& t : *texts) s.texts.push_back(readText(t));
  if (const json* ink = get(j, "ink")) s.ink = readInk(*ink);
  s.extra = extraOf(j, {"frames", "texts", "ink"});
  return s;
}

// Present keys keep their values; the rest come from fresh defaults, drawn
// only when something is missing.
Spine readSpine(const json* j, const ReadOptions& options) {
  // Used twice: to see whether defaults are needed, and to tell known keys from extras. A new
  // spine field must be added here as well as to the reads below and to spineJson.
  static const char* const keys[] = {"on", "w",    "col", "pat", "pc", "ps", "t",  "font", "wt", "tc", "fs",
                                     "mode", "pos", "sn",  "px",  "sh", "sc", "sa", "sb",   "sd", "sg"};
  // A null `j` makes this false at once, and && then keeps the loop from dereferencing it. One
  // missing or null key is enough to need defaults.
  bool complete = j != nullptr;
  for (const char* k : keys) complete = complete && get(*j, k) != nullptr;
  Spine s;
  if (!complete) {
    if (!options.rnd) throw Error(tx("This action needs random characters (rnd)."));
    // unit() is called only for an incomplete spine, so a file whose spines are complete can be
    // read with no Random at all. The reads below then fall back on these values key by key.
    s = freshSpine(options.rnd->unit(), options.font);
  }
  if (!j) return s;
  objectAt(*j, "spine");
  const json& o = *j;
  s.on = optBool(o, "on").value_or(s.on);
  s.w = numOr(o, "w", s.w);
  s.col = strOr(o, "col", s.col);
  s.pat = strOr(o, "pat", s.pat);
  s.pc = strOr(o, "pc", s.pc);
  s.ps = numOr(o, "ps", s.ps);
  s.t = strOr(o, "t", s.t);
  s.font = strOr(o, "font", s.font);
  s.wt = intOr(o, "wt", s.wt);
  s.tc = strOr(o, "tc", s.tc);
  s.fs = numOr(o, "fs", s.fs);
  s.mode = strOr(o, "mode", s.mode);
  s.pos = numOr(o, "pos", s.pos);
  s.sn = strOr(o, "sn", s.sn);
  s.px = numOr(o, "px", s.px);
  s.sh = optBool(o, "sh").value_or(s.sh);
  s.sc = strOr(o, "sc", s.sc);
  s.sa = numOr(o, "sa", s.sa);
  s.sb = numOr(o, "sb", s.sb);
  s.sd = numOr(o, "sd", s.sd);
  s.sg = numOr(o, "sg", s.sg);
  s.extra = json::object();
  for (auto it = o.begin(); it != o.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known && !it.key().empty() && it.key()[0] != '_' && !it.value().is_null()) s.extra[it.key()] = it.value();
  }
  return s;
}

Sheet readSheet(const json& raw, const ReadOptions& options) {
  const json& j = objectAt(raw, "docs");
  Sheet s;
  const json* fv = get(j, "f");
  // A fold that is not a string is turned into its JSON text so that an error can name it: 7
  // becomes "7", and a missing fold an empty name.
  std::string fold = fv && fv->is_string() ? fv->get<std::string>() : (fv ? fv->dump() : std::string());
  s.f = fold;
  const json* viv = get(j, "vi");
  if (viv && !viv->is_number()) throw Error(tx("unknown fold type ") + fold);
  // Clamped before the cast so that the result fits an int: 1e300 becomes 1000000 and -5 becomes
  // -1. A missing `vi` means 0.
  s.vi = viv ? static_cast<int>(std::trunc(std::fmax(-1.0, std::fmin(1e6, viv->get<double>())))) : 0;
  // 1.5 would have been cut to 1 and could pick a real variant; -1 is no index into the list.
  if (viv && viv->get<double>() != std::trunc(viv->get<double>())) s.vi = -1;
  // Needs s.f and s.vi, so both are set before this. The variant found decides how many sides and
  // frames the sheet has.
  const Variant& v = sheetVariant(s);  // "unknown fold type X"

  s.name = strOr(j, "name", "");
  s.p = strOr(j, "p", "A4");
  std::string o = strOr(j, "o", "");
  if (!o.empty() && o != "p" && o != "l") throw badValue("o");
  auto pw = optNum(j, "pw"), ph = optNum(j, "ph");
  // Without `o` the sizes decide: 297 by 210 gives 'l', while a missing, equal or taller size
  // gives 'p'. This must come before sheetSize, which takes the orientation.
  s.o = o.empty() ? ((pw && ph && *pw > *ph) ? 'l' : 'p') : o[0];
  SheetSize size = sheetSize(s.p, s.o);
  s.pw = pw.value_or(size.w);
  s.ph = ph.value_or(size.h);
  s.pad = numOr(j, "pad", legacy::padWhenMissing);
  s.rc = numOr(j, "rc", 0);

  const json* sides = optList(j, "sides");
  // More sides than the variant has are refused. Missing ones are filled in below by reading an
  // empty object, which gives a side with the right number of empty frames.
  if (sides && sides->size() > v.s.size()) throw badValue("sides");
  for (size_t i = 0; i < v.s.size(); ++i) {
    if (sides && i < sides->size())
      s.sides.push_back(readSide((*sides)[i], v.s[i].cells.size()));
    else
      s.sides.push_back(readSide(json::object(), v.s[i].cells.size()));
  }
  // For a fold without a spine the key is ignored and, being listed as known below, not kept
  // either.
  if (hasSpine(s)) s.spine = readSpine(get(j, "spine"), options);

  std::optional<std::string> fxs;
  // Any other value counts as unset and throws nothing. `fx` is read only for "own"; otherwise it
  // is let go, because it is listed as known.
  if (const json* f = get(j, "fxs"); f && f->is_string() && (*f == "own" || *f == "off")) fxs = f->get<std::string>();
  s.fxs = fxs;
  if (fxs && *fxs == "own") s.fx = fxClean(j.contains("fx") ? j["fx"] : json());

  // The second list holds keys that belong to the zine. In a single-sheet file `j` is the whole
  // manifest, so without this list the photo bank would be copied into the sheet and written again
  // inside `docs`.
  s.extra = extraOf(j, {"name", "f", "vi", "p", "o", "pw", "ph", "pad", "rc", "sides", "spine", "fxs", "fx"},
                    {"bank", "docs", "qz", "sa", "th", "info", "app", "saved"});
  return s;
}

// Checks the entry in full even when the caller will leave it out. `keep` tells whether
// `options.photos` has its id, and is true when no such object is given.
Photo readPhoto(const json& raw, const ReadOptions& options, bool& keep) {
  const json& j = objectAt(raw, "bank");
  Photo p;
  p.id = idOf(j, "id");
  if (p.id.empty()) throw badValue("bank");
  p.name = strOr(j, "name", "");
  p.type = strOr(j, "type", "image/jpeg");
  if (p.type.empty()) p.type = "image/jpeg";
  p.f = optStr(j, "f");
  if (auto o = optNum(j, "o")) {
    // A PDF object number; anything past exact integers is no such object.
    if (std::fabs(*o) > 9007199254740992.0) throw badValue("o");
    p.o = static_cast<long long>(*o);
  }
  if (const json* t = get(j, "t"); t && t->is_string() && t->get<std::string>().rfind("data:image/", 0) == 0)
    p.t = t->get<std::string>();
  if (const json* d = get(j, "d"); d && d->is_number() && d->get<double>() > 0) p.d = d->get<double>();
  if (const json* data = get(j, "data"); data && data->is_string() && data->get<std::string>().rfind("data:", 0) == 0)
    p.data = data->get<std::string>();
  json extra = json::object();
  // Applies the rules of extraOf by hand. The keys named here are skipped even if their value was
  // ignored above, so a `t` that is no image URL does not return through `extra`.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "id" || k == "name" || k == "type" || k == "f" || k == "o" || k == "t" || k == "d" || k == "data") continue;
    if (k.empty() || k[0] == '_' || it.value().is_null()) continue;
    extra[k] = it.value();
  }
  p.extra = std::move(extra);
  keep = true;
  if (options.photos && options.photos->is_object()) {
    auto it = options.photos->find(p.id);
    keep = it != options.photos->end();
    // The type in the caller's list wins over the one in the file, provided it is a string and not
    // empty.
    if (keep && it->is_object())
      if (auto type = it->find("type"); type != it->end() && type->is_string() && !type->get<std::string>().empty())
        p.type = type->get<std::string>();
  }
  return p;
}

}  // namespace

json frameJson(const Frame& f) {
  json out = json::object();
  out["id"] = f.id.empty() ? json(0) : json(f.id);
  // True when there is a photo or a crop value is off its default (0, 0, 1, 0). An empty frame is
  // then just {"id":0}, and readFrame restores the same defaults.
  bool crop = !f.id.empty() || f.x != 0 || f.y != 0 || f.z != 1 || f.r != 0;
  if (crop && !f.split()) {
    out["x"] = num(f.x);
    out["y"] = num(f.y);
    out["z"] = num(f.z);
    out["r"] = num(f.r);
  }
  if (f.split()) {
    json sp = {{"d", std::string(1, f.d)}, {"k", num(f.k)}, {"a", {frameJson(f.parts[0]), frameJson(f.parts[1])}}};
    putExtra(sp, f.spExtra);
    out["sp"] = std::move(sp);
  }
  putOptNum(out, "pd", f.pd);
  if (f.pp) out["pp"] = {num((*f.pp)[0]), num((*f.pp)[1]), num((*f.pp)[2]), num((*f.pp)[3])};
  putOptNum(out, "rc", f.rc);
  if (f.look) out["look"] = lookJson(*f.look);
  if (f.mo) out["mo"] = {{"C", f.mo->C}, {"R", f.mo->R}, {"k", f.mo->k}};
  if (f.span) out["span"] = spanJson(*f.span);
  putExtra(out, f.extra);
  return out;
}

json sideJson(const SheetSide& s) {
  json frames = json::array();
  for (const Frame& f : s.frames) frames.push_back(frameJson(f));
  json texts = json::array();
  for (const Text& t : s.texts) texts.push_back(textJson(t));
  json out = {{"frames", std::move(frames)}, {"texts", std::move(texts)}};
  if (!s.ink.empty()) {
    json ink = json::object();
    for (const auto& [panel, page] : s.ink) ink[std::to_string(panel)] = inkJson(page);
    out["ink"] = std::move(ink);
  }
  putExtra(out, s.extra);
  return out;
}

json spineJson(const Spine& s) {
  // Writes each key that readSpine looks for, so a spine with finite numbers reads back without
  // random defaults.
  json out = {{"on", s.on},     {"w", num(s.w)},   {"col", s.col},   {"pat", s.pat},     {"pc", s.pc},
              {"ps", num(s.ps)}, {"t", s.t},       {"font", s.font}, {"wt", s.wt},       {"tc", s.tc},
              {"fs", num(s.fs)}, {"mode", s.mode}, {"pos", num(s.pos)}, {"sn", s.sn},    {"px", num(s.px)},
              {"sh", s.sh},     {"sc", s.sc},      {"sa", num(s.sa)}, {"sb", num(s.sb)}, {"sd", num(s.sd)},
              {"sg", num(s.sg)}};
  putExtra(out, s.extra);
  return out;
}

json sheetJson(const Sheet& s) {
  json sides = json::array();
  for (const SheetSide& side : s.sides) sides.push_back(sideJson(side));
  json out = {{"name", s.name}, {"f", s.f},         {"vi", s.vi},       {"p", s.p},
              {"o", std::string(1, s.o)}, {"pw", num(s.pw)}, {"ph", num(s.ph)}, {"pad", num(s.pad)},
              {"rc", num(s.rc)}, {"sides", std::move(sides)}};
  if (s.spine) out["spine"] = spineJson(*s.spine);
  if (s.fxs) out["fxs"] = *s.fxs;
  if (s.fxs && *s.fxs == "own" && !s.fx.is_null()) out["fx"] = s.fx;
  putExtra(out, s.extra);
  return out;
}

json photoJson(const Photo& p) {
  json out = {{"id", p.id}, {"name", p.name}, {"type", p.type.empty() ? std::string("image/jpeg") : p.type}};
  putOpt(out, "f", p.f);
  if (p.o) out["o"] = *p.o;
  putOpt(out, "t", p.t);
  if (p.d && *p.d > 0) out["d"] = num(*p.d);
  // The bytes go in only while the photo has neither `f` nor `o`.
  if (!p.f && !p.o) putOpt(out, "data", p.data);
  putExtra(out, p.extra);
  return out;
}

json manifestJson(const Zine& z, long long saved) {
  json docs = json::array();
  std::set<std::string> usedMarkup;
  for (const Sheet& s : z.sheets) {
    docs.push_back(sheetJson(s));
    // Gathers the markup ids that pages refer to before `mk` is written, since that step copies
    // only entries found in this set.
    for (const SheetSide& side : s.sides)
      for (const auto& entry : side.ink)
        if (entry.second.m) usedMarkup.insert(*entry.second.m);
  }
  json bank = json::array();
  for (const Photo& p : z.bank) bank.push_back(photoJson(p));
  json out = {{"qz", manifestVersion}, {"app", "Quirefold"}, {"name", z.name.empty() ? "Untitled zine" : z.name},
              {"saved", saved},        {"sa", z.sa},         {"docs", std::move(docs)}, {"bank", std::move(bank)}};
  if (!z.storeId.empty()) out["id"] = z.storeId;
  if (!z.source.empty()) out["source"] = z.source;
  if (!z.fx.is_null()) out["fx"] = z.fx;
  if (z.mk.is_object()) {
    json mk = json::object();
    for (auto it = z.mk.begin(); it != z.mk.end(); ++it)
      if (usedMarkup.count(it.key()) && !it.value().is_null()) mk[it.key()] = it.value();
    if (!mk.empty()) out["mk"] = std::move(mk);
  }
  putExtra(out, z.extra);
  return out;
}

json summaryJson(const Zine& z) {
  size_t pages = 0;
  json folds = json::array();
  std::vector<std::string> paperNames;
  for (const Sheet& s : z.sheets) {
    // One set per sheet: cells that share a label count as one page, but the same label on two
    // sheets counts twice.
    std::set<std::string> labels;
    if (const Fold* f = findFold(s.f)) {
      // A `vi` out of range adds no pages instead of reading past the variants; the fold's name is
      // still listed.
      if (s.vi >= 0 && s.vi < static_cast<int>(f->v.size()))
        for (const Side& side : f->v[static_cast<size_t>(s.vi)].s)
          for (const Cell& c : side.cells) labels.insert(c.label);
      std::string name = tx(f->n);
      // Searching the list keeps the order of first appearance, which a sorted set would lose.
      if (std::find(folds.begin(), folds.end(), json(name)) == folds.end()) folds.push_back(name);
    }
    pages += labels.size();
    if (std::find(paperNames.begin(), paperNames.end(), s.p) == paperNames.end()) paperNames.push_back(s.p);
  }
  std::string paper;
  for (const std::string& p : paperNames) paper += (paper.empty() ? "" : ", ") + p;
  return {{"sheets", z.sheets.size()}, {"pages", pages}, {"folds", folds}, {"paper", paper}, {"pics", z.bank.size()}};
}

Zine readManifest(const json& m, const ReadOptions& options) {
  if (!m.is_object()) throw Error(tx("the file is not a zine"));
  json sheets = legacy::sheetsOf(m);
  // Repeats the test sheetsOf makes on `docs`. The answer is needed at the end, to decide whether
  // the top-level keys belong to the zine or to its one sheet.
  bool single = !(m.contains("docs") && m["docs"].is_array());
  Zine z;
  for (const json& s : sheets) z.sheets.push_back(readSheet(s, options));
  if (z.sheets.empty()) throw Error(tx("no sheets in file"));

  if (const json* bank = optList(m, "bank")) {
    // Holds only ids that were kept, as `keep` is tested before the insert; the first kept entry
    // of an id wins.
    std::set<std::string> seen;
    for (const json& entry : *bank) {
      bool keep = false;
      Photo p = readPhoto(entry, options, keep);
      // Ids name photos uniquely; a repeated entry is the same photo again.
      if (keep && seen.insert(p.id).second) z.bank.push_back(std::move(p));
    }
  }
  std::string name = strOr(m, "name", "");
  if (name.empty()) name = z.sheets.front().name;
  z.name = name.empty() ? "Untitled zine" : name;
  if (const json* sa = get(m, "sa"); sa && sa->is_number()) {
    double v = std::trunc(sa->get<double>());
    // The sheet list is not empty here, so the subtraction cannot wrap. With two sheets, 7 gives
    // 1, 1.9 gives 1 and -1 gives 0.
    double last = static_cast<double>(z.sheets.size() - 1);
    z.sa = static_cast<int>(std::isfinite(v) ? std::fmax(0.0, std::fmin(last, v)) : 0.0);
  }
  z.fx = fxClean(m.contains("fx") ? m["fx"] : json());
  // Taken whole, unused entries included; manifestJson leaves those out when writing.
  if (const json* mk = get(m, "mk"); mk && mk->is_object()) z.mk = *mk;
  z.storeId = strOr(m, "id", "");
  z.source = strOr(m, "source", "");
  // A single-sheet file's top level is the sheet: its keys are the sheet's.
  if (!single)
    z.extra = extraOf(m, {"qz", "app", "id", "source", "name", "saved", "sa", "docs", "fx", "mk", "bank"},
                      {"th", "tc", "info"});
  return z;
}

Zine readManifestText(std::string_view text, const ReadOptions& options) {
  // readJson limits the nesting before the value gets here. A caller that passes its own value to
  // readManifest does not get that limit.
  return readManifest(readJson(text), options);
}

}  // namespace qf::model
