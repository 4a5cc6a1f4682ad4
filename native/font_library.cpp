/*
 * Turns a font request into a FreeType face with a HarfBuzz font on top, and its glyphs into
 * paths. A request goes from the family's slug to a file that exists, then to a face opened from
 * that file's bytes at one weight. Files, faces, resolved names and outlines are cached along the
 * way. FreeType reads straight from the stored bytes, so these must outlive the faces made from
 * them. face() leaves taking the lock to its caller, while addFont() takes it itself.
 */
#include "native/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/error.h"
#include "native/files/read_file.h"

namespace qf::native {

namespace {

// In order of preference: the first extension that yields bytes wins.
constexpr const char* kExtensions[] = {".woff2", ".ttf", ".otf", ".woff"};


std::string ftReason(FT_Error err) {
  const char* s = FT_Error_String(err);
  return s ? s : "FreeType error " + std::to_string(err);
}

// Variable fonts carry every weight; put the `wght` axis at the one asked
// for, clamped to what the font offers, and every other axis at its default.
void setWeight(FT_Library lib, FT_Face face, int weight) {
  if (!FT_HAS_MULTIPLE_MASTERS(face)) return;
  FT_MM_Var* mm = nullptr;
  if (FT_Get_MM_Var(face, &mm) != 0 || !mm) return;
  std::vector<FT_Fixed> coords(mm->num_axis);
  bool hasWeight = false;
  for (FT_UInt i = 0; i < mm->num_axis; ++i) {
    const FT_Var_Axis& axis = mm->axis[i];
    coords[i] = axis.def;
    if (axis.tag == FT_MAKE_TAG('w', 'g', 'h', 't')) {
      // Axis values are 16.16 fixed point: weight 100 is 6553600, and an axis from 300 to 900
      // raises it to 300.
      FT_Fixed want = static_cast<FT_Fixed>(weight) * 65536;
      coords[i] = std::clamp(want, axis.minimum, axis.maximum);
      hasWeight = true;
    }
  }
  // Without a weight axis the face is left as it was opened.
  if (hasWeight) FT_Set_Var_Design_Coordinates(face, mm->num_axis, coords.data());
  FT_Done_MM_Var(lib, mm);
}

// The em box the way browsers find it for canvas baselines: the OS/2
// typographic ascent and descent, else the horizontal header's, scaled so
// that together they make one em while keeping their ratio.
FaceMetrics emBox(FT_Face face) {
  double ascent = 0, descent = 0;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks a missing OS/2 table with version 0xFFFF. Descenders are stored as negative
  // numbers, hence the change of sign.
  if (os2 && os2->version != 0xFFFF && os2->sTypoAscender > 0) {
    ascent = os2->sTypoAscender;
    descent = -os2->sTypoDescender;
  }
  // Also taken when the typographic descent came out negative, as the ascent then exceeds the sum.
  if (!(ascent > 0 && ascent + descent > 0 && ascent <= ascent + descent)) {
    ascent = face->ascender;
    descent = -face->descender;
  }
  double em = face->units_per_EM;
  FaceMetrics m;
  double height = ascent + descent;
  if (height <= 0 || ascent < 0 || ascent > height) {
    m.emAscent = em * 0.8;  // no usable metrics: a common Latin split
  } else {
    // Ascent 900 and descent 300 in an em of 1000 become 750 and 250: the sum is one em, the ratio
    // still 3 to 1.
    m.emAscent = ascent * em / height;
  }
  m.emDescent = em - m.emAscent;
  return m;
}

// Collects FreeType's outline callbacks into verbs and points. FreeType announces only the start
// of a contour, so move() closes the one before it and outline() closes the last. The last point
// is kept because converting a quadratic segment needs its start. A move or line adds two numbers,
// a cubic six and a close none.
struct Decomposer {
  Face::Outline* out;
  double lastX = 0, lastY = 0;
  bool open = false;
  static constexpr double k = 1.0 / 64;  // 26.6 at one pixel per font unit

  void move(const FT_Vector* p) {
    if (open) out->verbs.push_back(3);
    out->verbs.push_back(0);
    push(p->x * k, p->y * k);
    open = true;
  }
  void push(double x, double y) {
    out->points.push_back(x);
    out->points.push_back(y);
    lastX = x;
    lastY = y;
  }
};

// Any answer but 0 from a callback would stop the decomposition.
int onMove(const FT_Vector* to, void* user) {
  static_cast<Decomposer*>(user)->move(to);
  return 0;
}
int onLine(const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  d->out->verbs.push_back(1);
  d->push(to->x * Decomposer::k, to->y * Decomposer::k);
  return 0;
}
int onConic(const FT_Vector* c, const FT_Vector* to, void* user) {
  // Quadratic segments become the equivalent cubic: the path has one curve kind.
  auto* d = static_cast<Decomposer*>(user);
  double x0 = d->lastX, y0 = d->lastY;
  double cx = c->x * Decomposer::k, cy = c->y * Decomposer::k;
  double x = to->x * Decomposer::k, y = to->y * Decomposer::k;
  d->out->verbs.push_back(2);
  // Each cubic control point lies two thirds of the way from an end to the quadratic one: from
  // (0,0) by (30,60) to (60,0) gives (20,40) and (40,40). push() then adds the end point.
  d->out->points.insert(d->out->points.end(), {x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0),
                                               x + 2.0 / 3 * (cx - x), y + 2.0 / 3 * (cy - y)});
  d->push(x, y);
  return 0;
}
int onCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* d = static_cast<Decomposer*>(user);
  d->out->verbs.push_back(2);
  d->out->points.insert(d->out->points.end(), {c1->x * Decomposer::k, c1->y * Decomposer::k,
                                               c2->x * Decomposer::k, c2->y * Decomposer::k});
  d->push(to->x * Decomposer::k, to->y * Decomposer::k);
  return 0;
}

}  // namespace

const Face::Outline& Face::outline(unsigned glyph) {
  auto it = outlines.find(glyph);
  if (it != outlines.end()) return it->second;
  // Made before loading, so a glyph that fails to load or has no outline stays cached as an empty
  // path. Map entries do not move, so references handed out earlier survive later insertions.
  Outline& o = outlines[glyph];
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
      ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline_Funcs funcs{};
    funcs.move_to = onMove;
    funcs.line_to = onLine;
    funcs.conic_to = onConic;
    funcs.cubic_to = onCubic;
    Decomposer d{&o};
    FT_Outline_Decompose(&ft->glyph->outline, &funcs, &d);
    if (d.open) o.verbs.push_back(3);
  }
  return o;
}

// With the error code, a folder that cannot be opened gives no names instead of throwing. The
// reader keeps its own copy of the path, as it outlives this call, and answers a failed read with
// no bytes.
FontFiles fontFilesIn(const std::string& directory) {
  FontFiles files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(directory, ec))
    files.names.push_back(e.path().filename().string());
  files.read = [directory](const std::string& name) {
    std::vector<uint8_t> bytes;
    if (files::readFile((std::filesystem::path(directory) / name).string(), bytes) != 0) bytes.clear();
    return bytes;
  };
  return files;
}

FontLibrary::FontLibrary(FontFiles files, std::string fallbackFamily)
    : source_(std::move(files)), fallback_(std::move(fallbackFamily)) {
  if (FT_Init_FreeType(&ft_) != 0) throw Error("Could not start FreeType");
}

// A HarfBuzz font holds its own reference to the FreeType face, so both are released, and all
// faces go before the library. files_ is destroyed after this body, so the bytes are still there
// meanwhile.
FontLibrary::~FontLibrary() {
  for (auto& [key, face] : faces_) {
    hb_font_destroy(face->hb);
    FT_Done_Face(face->ft);
  }
  faces_.clear();
  FT_Done_FreeType(ft_);
}

std::string FontLibrary::slug(std::string_view family) {
  std::string s;
  // The cast to unsigned matters for bytes above 127: tolower must not be given a negative value.
  for (char ch : family) {
    if (ch == ' ') s += '-';
    else s += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return s;
}

// Must not be called with lock() held, as the mutex is not recursive. The bytes are tried in a
// throwaway face first, so a bad file throws before anything has changed. The family's open faces,
// whatever their weight or style, are then closed before the bytes are replaced.
void FontLibrary::addFont(const std::string& family, std::vector<uint8_t> bytes) {
  std::lock_guard<std::mutex> hold(mutex_);
  FT_Face probe = nullptr;
  FT_Error err = FT_New_Memory_Face(ft_, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &probe);
  if (err != 0) throw Error(ftReason(err));
  FT_Done_Face(probe);
  std::string key = slug(family);
  for (auto it = faces_.begin(); it != faces_.end();) {
    if (std::get<0>(it->first) == key) {
      hb_font_destroy(it->second->hb);
      FT_Done_Face(it->second->ft);
      it = faces_.erase(it);
    } else {
      ++it;
    }
  }
  // Requests that had fallen back to another family may now find this one.
  resolved_.clear();
  File& f = files_[{key, false}];
  f.bytes = std::move(bytes);
  f.loaded = true;
}

// The entry is marked before looking, so a missing file is searched for once and then remembered
// as empty bytes.
FontLibrary::File* FontLibrary::file(const std::string& key, bool italic) {
  File& f = files_[{key, italic}];
  if (!f.loaded) {
    f.loaded = true;
    for (const char* ext : kExtensions) {
      f.bytes = source_.read(key + (italic ? "-italic" : "") + ext);
      if (!f.bytes.empty()) break;
    }
  }
  return f.bytes.empty() ? nullptr : &f;
}

std::unique_ptr<Face> FontLibrary::open(File& file, const std::string& family, int weight) {
  FT_Face ft = nullptr;
  if (FT_New_Memory_Face(ft_, file.bytes.data(), static_cast<FT_Long>(file.bytes.size()), 0, &ft) != 0)
    return nullptr;
  auto face = std::make_unique<Face>();
  face->ft = ft;
  face->family = family;
  face->unitsPerEm = ft->units_per_EM ? ft->units_per_EM : 1000;
  // Weight and size are set before the HarfBuzz font is made, since it takes both over from the
  // face.
  setWeight(ft_, ft, weight);
  // One pixel per font unit, unhinted: outlines and advances come out in
  // font units (26.6), and stay exact at every drawing scale.
  FT_Set_Char_Size(ft, 0, static_cast<FT_F26Dot6>(face->unitsPerEm) * 64, 72, 72);
  face->hb = hb_ft_font_create_referenced(ft);
  hb_ft_font_set_load_flags(face->hb, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  int xs = 0, ys = 0;
  hb_font_get_scale(face->hb, &xs, &ys);
  // With 1000 units to the em the scale is 64000, in 26.6 like the outlines.
  face->hbScale = xs > 0 ? xs : face->unitsPerEm * 64.0;
  face->unitMetrics = emBox(ft);
  return face;
}

Face* FontLibrary::face(const draw::Font& font) {
  int weight = std::clamp(font.weight, 1, 1000);
  std::string want = slug(font.family);
  auto rkey = std::make_tuple(want, font.italic);
  auto r = resolved_.find(rkey);
  std::string key;
  bool italic = font.italic;
  if (r != resolved_.end()) {
    key = r->second;
  } else {
    std::vector<std::string> tries{want, slug(fallback_)};
    for (const auto& t : tries) {
      // An italic file alone is enough for an italic request, but not for an upright one.
      if (file(t, false) || (italic && file(t, true))) {
        key = t;
        break;
      }
    }
    if (key.empty()) {
      // Neither the family nor the fallback: any font at all, in a stable order.
      std::vector<std::string> names;
      for (const auto& name : source_.names) {
        std::filesystem::path path(name);
        std::string ext = path.extension().string();
        if (std::find(std::begin(kExtensions), std::end(kExtensions), ext) != std::end(kExtensions))
          names.push_back(path.stem().string());
      }
      std::sort(names.begin(), names.end());
      for (const auto& n : names) {
        // Stems are used as they are: a folder with only x-italic.woff2 gives the key x-italic,
        // opened as an upright file.
        if (file(n, false)) {
          key = n;
          break;
        }
      }
    }
    if (key.empty()) return nullptr;
    // The weight is left out, since it does not change which file serves the request.
    resolved_[rkey] = key;
  }
  // An italic request uses the italic file when there is one.
  if (italic && !file(key, true)) italic = false;
  if (!italic && !file(key, false)) italic = true;
  // Built from the style really used, so italic and upright requests share one face when the
  // family has no italic file.
  auto fkey = std::make_tuple(key, italic, weight);
  auto it = faces_.find(fkey);
  if (it != faces_.end()) return it->second.get();
  File* f = file(key, italic);
  if (!f) return nullptr;
  auto made = open(*f, key, weight);
  if (!made) return nullptr;
  Face* out = made.get();
  faces_[fkey] = std::move(made);
  return out;
}

}  // namespace qf::native
