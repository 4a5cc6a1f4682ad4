#pragma once
// The type faces native drawing uses: the same font files the page loads, so
// that a side drawn for export sets its texts exactly as the editor shows them.
//
// Files are named <slug>.woff2 (slug: the family in lower case,
// blanks turned into '-'; "Open Sans" → open-sans.woff2); .ttf, .otf and .woff
// are read too. An italic face is looked for as <slug>-italic.<ext> first.
// Variable fonts are set to the requested weight on their `wght` axis; static
// fonts are used as they are. A family without a file falls back to the
// fallback family (Fraunces, the interface face), then to any font in the
// directory, so a missing font never stops a drawing.
//
// One FontLibrary may be shared between threads: every use of a face goes
// through lock(), since FreeType faces are not safe to share unlocked.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/draw/painter.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

namespace qf::native {

// Vertical metrics of a face at one size, y upwards from the alphabetic
// baseline. The em box is the typographic ascent and descent scaled so that
// together they make exactly one em, as browsers measure canvas baselines.
struct FaceMetrics {
  double emAscent = 0;   // top of the em box
  double emDescent = 0;  // depth of the em box below the baseline (positive)
};

// One family at one weight, ready to shape and draw. Owned by the library;
// valid as long as the library lives.
struct Face {
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  int unitsPerEm = 1000;
  double hbScale = 1000;  // the HarfBuzz font's scale for one em
  FaceMetrics unitMetrics;  // in font units
  std::string family;       // the family actually used (after any fallback)
  // Glyph outlines in font units, decoded once.
  struct Outline {
    std::vector<uint8_t> verbs;  // 0 move, 1 line, 2 cubic, 3 close
    std::vector<double> points;
  };
  std::map<unsigned, Outline> outlines;
  const Outline& outline(unsigned glyph);
};

// Where the font files come from, by file name ("open-sans.woff2"): the
// fonts folder of a page build, or the copy of the page built into the
// program (so an installed program needs no folder of its own).
struct FontFiles {
  std::function<std::vector<uint8_t>(const std::string& name)> read;  // empty: no such file
  std::vector<std::string> names;  // every font file there, for the last fallback
};
FontFiles fontFilesIn(const std::string& directory);

class FontLibrary {
 public:
  explicit FontLibrary(FontFiles files, std::string fallbackFamily = "Fraunces");
  explicit FontLibrary(const std::string& directory) : FontLibrary(fontFilesIn(directory)) {}
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // "Open Sans" → "open-sans".
  static std::string slug(std::string_view family);

  // A user's own type face, from the bytes of its file; replaces any face of
  // that family. Throws qf::Error with FreeType's reason when it cannot load.
  void addFont(const std::string& family, std::vector<uint8_t> bytes);

  // The face for a font request, or nullptr when no font at all can be found.
  // Call with lock() held and keep it held while using the face.
  Face* face(const draw::Font& font);

  std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(mutex_); }

 private:
  struct File {
    std::vector<uint8_t> bytes;  // kept alive for FreeType's memory faces
    bool loaded = false;         // looked for, whether found or not
  };
  File* file(const std::string& family, bool italic);
  std::unique_ptr<Face> open(File& file, const std::string& family, int weight);

  FontFiles source_;
  std::string fallback_;
  FT_Library ft_ = nullptr;
  std::mutex mutex_;
  std::map<std::pair<std::string, bool>, File> files_;  // (slug, italic)
  std::map<std::tuple<std::string, bool, int>, std::unique_ptr<Face>> faces_;
  std::map<std::tuple<std::string, bool>, std::string> resolved_;  // request → family with a file
};

}  // namespace qf::native
