/*
 * Draws one side of a sheet by layering calls on a Painter, and works out the surface sizes that
 * go with it. drawSide() builds a SideDrawer for a single run(): it paints the paper, then each
 * panel's frame parts, then the spine, guides, texts and markup, and last the editing aids. Photos
 * cropped during the panel pass are queued and drawn again faintly once the panels are done. The
 * text pass records measured boxes that the snap lines and handles then read, so it must come
 * first. pageCanvas() and renderPage() prepare the transform, size or options and hand over to
 * drawSide().
 */
#include "engine/draw/side_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/draw/guides.h"
#include "engine/draw/markup_drawing.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/looks/look_stack.h"
#include "engine/model/folds.h"
#include "engine/model/split_frames.h"

namespace qf::draw {

namespace {

using model::Rect;

constexpr double kDeg = std::numbers::pi / 180;

const Color kInk{0x1E, 0x1A, 0x16, 255};
const Color kCream{0xFB, 0xF3, 0xE4, 255};
const Color kWhite{255, 255, 255, 255};
const Color kTeal{0x2F, 0x9E, 0x8F, 255};
const Color kRed{0xE5, 0x47, 0x2F, 255};
const Color kPink{0xFF, 0x2D, 0x95, 255};

// Scales the colour's own alpha rather than replacing it, so a half-transparent document colour at
// 0.5 ends near a quarter. The factor is clamped to 0 … 1 first, which keeps the rounded result
// within a byte.
Color withAlpha(Color c, double a) {
  c.a = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * c.a));
  return c;
}

// Gives at least one line: empty text yields one empty line, and a trailing newline adds an empty
// one. "a\n\nb" gives three, so blank lines keep their height in the layout.
std::vector<std::string> splitLines(const std::string& t) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t nl = t.find('\n', start);
    lines.push_back(t.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Splits before each byte that is not a UTF-8 continuation byte (10xxxxxx). A combining mark
// becomes an entry of its own, apart from its base letter.
std::vector<std::string> codePoints(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// Measuring and drawing both take their style from here, so the box matches the text set in it.
// Letter spacing is a percentage of the em size: 5 at a 40-pixel size adds 2 pixels after each
// character.
TextStyle textStyle(const model::Text& text, double u) {
  TextStyle st;
  st.font.family = text.font;
  st.font.weight = text.w;
  st.font.size = text.fs * u;
  st.color = colorOr(text.col, kInk);
  st.align = Align::Center;
  st.baseline = Baseline::Middle;
  st.letterSpacing = text.ls.value_or(0) / 100 * st.font.size;
  return st;
}

bool boxOn(const model::Text& t) { return t.bg.value_or(false); }

// Holds pointers into the image table and to the look, not copies, so it must not outlive the
// drawing call that made it.
struct PhotoPlacement {
  const PhotoPixels* px = nullptr;
  double s = 1;  // scale of the natural size
  ImageRef ref;
  const model::Look* look = nullptr;  // applying look, when any
};

// Expects the origin at the selection's centre, with its turn applied. Bit 0 of i picks left or
// right and bit 1 top or bottom, so i = 2 is the bottom left corner.
void corners(Painter& p, double w, double h) {
  const Stroke outline{kTeal, 2, {}};
  for (int i = 0; i < 4; ++i) {
    double cx = (i & 1) ? w / 2 : -w / 2, cy = (i & 2) ? h / 2 : -h / 2;
    Path sq = Path().rect(cx - 4, cy - 4, 8, 8);
    p.fill(sq, kWhite);
    p.stroke(sq, outline);
  }
}

class SideDrawer {
 public:
  // The arguments are kept as references, and v_ refers to the sheet's variant, so they must stay
  // alive until run() returns.
  SideDrawer(Painter& p, const model::Zine& zine, const model::Sheet& sheet, int side, double W, double H,
             bool editing, const DrawOptions& o, const DrawState& st, const ImageTable& images)
      : p_(p), zine_(zine), sheet_(sheet), side_(side), W_(W), H_(H), editing_(editing), o_(o), st_(st),
        images_(images), v_(model::sheetVariant(sheet)), u_(model::pxPerMm(sheet, W)) {}

  // The order of the steps is the stacking order. It is meant for one call per object, since
  // faint_ is filled along the way and not emptied.
  SideDrawn run() {
    if (side_ < 0 || side_ >= static_cast<int>(v_.s.size()) || side_ >= static_cast<int>(sheet_.sides.size()))
      throw Error("no side " + std::to_string(side_) + " in this sheet");
    const model::SheetSide& sd = sheet_.sides[static_cast<size_t>(side_)];
    SideDrawn out;
    // Sized for the whole list up front so that indices match the side's texts; a text skipped
    // below keeps its 0 × 0 box.
    out.textBoxes.resize(sd.texts.size());

    p_.fillRect(0, 0, W_, H_, kWhite);
    const int panels = v_.c * v_.r;
    for (int i = 0; i < panels; ++i)
      if (drawn(i)) panel(i);
    // Waits until the panels are done, because a later panel would otherwise paint over the part
    // of the photo that reaches beyond its own frame.
    for (const auto& faint : faint_) faintPhoto(faint);
    // The index is the first panel of the last row, the one that carries the spine strip: in a
    // grid of 4 columns and 2 rows that is panel 4.
    if (drawn((v_.r - 1) * v_.c)) drawSpine(p_, sheet_, side_, W_, H_, blur());
    if (editing_ && !o_.pageMode)
      guides(p_, v_, side_, W_, H_, std::max(1.0, 0.35 * u_), kRed);

    for (size_t ti = 0; ti < sd.texts.size(); ++ti) {
      const model::Text& t = sd.texts[ti];
      // A text belongs to the panel under its centre point, even when its box reaches into the
      // next one.
      int pi = model::cellAtFraction(v_, t.x, t.y);
      if (!drawn(pi)) continue;
      out.textBoxes[ti] = text(t, pi, editing_ && st_.selText == static_cast<int>(ti));
    }
    if (!o_.noMarkup)
      for (int i = 0; i < panels; ++i)
        if (drawn(i)) paintInk(p_, sheet_, side_, i, W_, H_);
    // Comes after the texts, because the selection of a text takes its size from out.textBoxes.
    if (editing_) {
      snapLines(sd, out);
      handles(sd, out);
    }
    return out;
  }

 private:
  struct Faint {
    double cx, cy, turn;  // the photo's frame centre and panel turn, radians
    double ox, oy, rot;   // crop offset (pixels, turned frame) and photo turn
    PhotoPlacement at;
  };

  bool drawn(int panel) const { return o_.onlyPanel < 0 || o_.onlyPanel == panel; }
  // Shadows are drawn sharp while a crop changes or something is dragged, and blurred again once
  // the side is at rest.
  bool blur() const { return !(st_.active || st_.dragging); }
  double outlineScale() const { return o_.pageMode ? 2 : 1; }

  const model::Frame& frameOf(int panel) const {
    return sheet_.sides[static_cast<size_t>(side_)].frames[static_cast<size_t>(panel)];
  }

  // Finds the picture for a frame part and the scale at which it covers w × h. Gives nothing when
  // the part has no photo, the zine does not know its id, or the table has no usable size for it;
  // the negated comparisons also reject NaN.
  std::optional<PhotoPlacement> placement(const model::Frame& part, double w, double h) const {
    if (part.id.empty() || model::findPhoto(zine_, part.id) < 0) return std::nullopt;
    auto it = images_.find(part.id);
    if (it == images_.end() || !(it->second.full.w > 0) || !(it->second.full.h > 0)) return std::nullopt;
    PhotoPlacement at;
    at.px = &it->second;
    const double nw = at.px->full.w, nh = at.px->full.h;
    // The larger ratio makes the photo cover the frame, and the zoom multiplies it. A 400 × 300
    // photo in a 100 × 100 frame gets max(0.25, 0.333), so at zoom 1 it is drawn 133 × 100 and
    // cropped at the sides.
    at.s = std::max(w / nw, h / nh) * part.z;
    at.ref.id = part.id;
    at.ref.source = ImageSource::Full;
    // Outside fast mode a preview may be enlarged by up to 15 percent: one 1000 pixels wide serves
    // up to a drawn width of 1150, beyond which the full picture is used. The scale still comes
    // from the full size, so changing source does not move or resize the photo.
    if (o_.previews && at.px->preview && at.px->preview->w > 0 && (o_.fast || nw * at.s <= 1.15 * at.px->preview->w))
      at.ref.source = ImageSource::Preview;
    else if (o_.screen && at.px->previewPending && at.px->thumbnail)
      at.ref.source = ImageSource::Thumbnail;
    if (const model::Look* look = looks::photoStack(zine_, sheet_, part)) {
      at.look = look;
      if (o_.lookKey) at.ref.look = o_.lookKey(*look, part.id);
    }
    return at;
  }

  // Draws around the origin, so the caller must already have moved to the photo's centre and
  // turned.
  void photo(const PhotoPlacement& at) {
    const double w = at.px->full.w * at.s, h = at.px->full.h * at.s;
    p_.image(at.ref, -w / 2, -h / 2, w, h);
  }

  // Paints the leaves of one panel's frame. For each, the photo or placeholder goes down first,
  // then the paper effects, then the editing highlights over them.
  void panel(int i) {
    const model::Frame& frame = st_.splitPanel == i ? st_.splitFrame : frameOf(i);
    const model::Sheet* sheet = &sheet_;
    // A split preview stands in for the panel's frame; the geometry reads it
    // from a sheet, so it gets a copy with that frame in place.
    std::optional<model::Sheet> previewSheet;
    if (st_.splitPanel == i) {
      previewSheet = sheet_;
      previewSheet->sides[static_cast<size_t>(side_)].frames[static_cast<size_t>(i)] = st_.splitFrame;
      sheet = &*previewSheet;
    }
    const double turn = model::panelTurn(*sheet, side_, i) * kDeg;
    const double radius = model::frameCornerMm(frame, *sheet) * u_;
    const double gap = model::frGapPx(*sheet, side_, i, W_);
    for (const model::Leaf& leaf : model::frLeaves(frame)) {
      const Rect r = model::frP(*sheet, side_, i, W_, H_, leaf.path);
      // The corner radius is limited for each part separately, since a narrow split part may not
      // have room for the radius of the whole frame.
      const double rr = std::max(0.0, std::min({radius, r.w / 2, r.h / 2}));
      const Path shape = Path().roundRect(r.x, r.y, r.w, r.h, rr);
      const PartRef here{i, leaf.path};
      const auto at = placement(*leaf.part, r.w, r.h);
      {
        // The shape is in side pixels, so the clip is set before the origin moves to the part's
        // centre. The crop offset is applied after the panel's turn and therefore runs along the
        // turned axes.
        Saved s(p_);
        p_.clip(shape);
        p_.translate(r.x + r.w / 2, r.y + r.h / 2);
        p_.rotate(turn);
        if (at) {
          Saved inner(p_);
          const double ox = leaf.part->x * r.w, oy = leaf.part->y * r.h, rot = leaf.part->r * kDeg;
          p_.translate(ox, oy);
          p_.rotate(rot);
          // While a crop is changing, the same placement is also queued for faintPhoto(), which
          // shows what the clip cuts off here.
          photo(*at);
          if (editing_ && st_.active && st_.selPart == here)
            faint_.push_back({r.x + r.w / 2, r.y + r.h / 2, turn, ox, oy, rot, *at});
        } else if (editing_ || o_.emptyPlaceholders) {
          placeholder(model::Rect{-r.w / 2, -r.h / 2, r.w, r.h}, i);
        }
      }
      // The transform of the photo has been restored by now, so the effects receive r in side
      // pixels, clipped to the rounded part.
      if (at && at->look && o_.paperEffects) {
        Saved s(p_);
        p_.clip(shape);
        o_.paperEffects(p_, *at->look, r);
      }
      if (!editing_) continue;
      if (st_.carried == here) p_.fill(shape, Color{251, 243, 228, static_cast<uint8_t>(std::lround(0.7 * 255))});
      const double k = outlineScale();
      if (st_.drop == here) {
        // The wider white stroke lies under the teal one and leaves a rim of 2 · k on either side,
        // which keeps the highlight visible on dark and teal photos.
        p_.stroke(shape, {kWhite, 9 * k, {}});
        p_.stroke(shape, {kTeal, 5 * k, {}});
        p_.fill(shape, withAlpha(kTeal, 0x22 / 255.0));
        if (st_.dropEdge) {
          const bool flipped = model::quarterTurns(model::panelTurn(*sheet, side_, i)) == 2;
          const Rect half = model::frHalf(r, st_.dropEdge, flipped, gap);
          const Path hp = Path().roundRect(half.x, half.y, half.w, half.h, std::min({rr, half.w / 2, half.h / 2}));
          p_.fill(hp, withAlpha(kTeal, 0x66 / 255.0));
          p_.stroke(hp, {kTeal, 3, {8, 6}});
        }
      } else if (st_.selPart == here) {
        p_.stroke(shape, {kRed, 3 * k, {}});
      }
    }
    if (editing_ && st_.divLine.panel == i) splitLine(*sheet, i);
  }

  // The rectangle is centred on the origin of the turned part, so the panel's label turns with its
  // page.
  void placeholder(const Rect& r, int panel) {
    const Path box = Path().rect(r.x, r.y, r.w, r.h);
    p_.fill(box, kCream);
    const Stroke diag{Color{0xbb, 0xbb, 0xbb, 255}, 1, {}};
    p_.line(r.x, r.y, r.right(), r.bottom(), diag);
    p_.line(r.right(), r.y, r.x, r.bottom(), diag);
    TextStyle st;
    st.font = {"Fraunces", 500, false, std::min(r.w, r.h) * 0.16};
    st.color = kInk;
    st.align = Align::Center;
    st.baseline = Baseline::Middle;
    const auto& cells = v_.s[static_cast<size_t>(side_)].cells;
    p_.text(tx(cells[static_cast<size_t>(panel)].label), r.x + r.w / 2, r.y + r.h / 2, st);
  }

  // A line being dragged is drawn with its tab. Otherwise the tab appears alone, or nothing at all
  // while a photo is being dragged.
  void splitLine(const model::Sheet& sheet, int panel) {
    const model::Line l = model::frDivLine(sheet, side_, panel, W_, H_, st_.divLine.path);
    const double k = st_.k;
    // The line shows while it is dragged; a line under the pointer only gets its tab.
    if (st_.divDragging)
      p_.line(l.x1, l.y1, l.x2, l.y2, {st_.divSnapped ? kPink : kRed, std::max(2.0, 2 * k), {}});
    else if (st_.photoDragged)
      return;
    // The grab tab: a pill 20 points along the line, 5 across.
    const double mx = (l.x1 + l.x2) / 2, my = (l.y1 + l.y2) / 2;
    // Sizes are multiplied by k, surface pixels per screen point, so the tab keeps its size on
    // screen at any zoom: with k = 2 it is 40 by 10 pixels.
    const double along = 20 * k, across = 5 * k;
    const bool vertical = std::abs(l.x2 - l.x1) < std::abs(l.y2 - l.y1);
    const double w = vertical ? across : along, h = vertical ? along : across;
    const Path pill = Path().roundRect(mx - w / 2, my - h / 2, w, h, std::min(w, h) / 2);
    p_.fill(pill, kWhite);
    p_.stroke(pill, {kInk, 1.5 * k, {}});
  }

  // Repeats the transforms of panel() in the same order but without the clip; the two must stay in
  // step or the faint copy shifts against the sharp one.
  void faintPhoto(const Faint& f) {
    Saved s(p_);
    p_.setAlpha(0.3);
    p_.translate(f.cx, f.cy);
    p_.rotate(f.turn);
    p_.translate(f.ox, f.oy);
    p_.rotate(f.rot);
    photo(f.at);
  }

  // Draws a text clipped to its panel's frame and returns its box. A selected text is first drawn
  // whole at low opacity, so that the part outside the frame can still be seen.
  BoxSize text(const model::Text& t, int panel, bool selected) {
    const BoxSize box = textBoxSize(p_, t, u_);
    const Rect fr = model::frameRect(sheet_, side_, panel, W_, H_);
    const Path clip = Path().roundRect(fr.x, fr.y, fr.w, fr.h, model::frameRadius(sheet_, side_, panel, W_, H_));
    if (selected) {
      Saved s(p_);
      p_.setAlpha(0.3);
      drawText(p_, t, u_, W_, H_, blur());
    }
    {
      Saved s(p_);
      p_.clip(clip);
      drawText(p_, t, u_, W_, H_, blur());
    }
    if (selected) {
      Saved s(p_);
      p_.translate(t.x * W_, t.y * H_);
      p_.rotate(t.rot * kDeg);
      p_.stroke(Path().rect(-box.w / 2 - 4, -box.h / 2 - 4, box.w + 8, box.h + 8), {kTeal, 2, {6, 4}});
    }
    return box;
  }

  // The selection's centre, turn and size in side pixels, if it lies on a drawn panel.
  struct SelBox {
    double cx = 0, cy = 0, turn = 0, w = 0, h = 0;
    int panel = -1;
    Rect part;  // the selected frame part, or the text's panel
  };
  // Expects out.textBoxes to be filled. A valid selected text takes precedence over a selected
  // part, and a split node gives no selection because it is not a leaf that holds a photo.
  std::optional<SelBox> selection(const model::SheetSide& sd, const SideDrawn& out) const {
    SelBox b;
    if (st_.selText >= 0 && st_.selText < static_cast<int>(sd.texts.size())) {
      const model::Text& t = sd.texts[static_cast<size_t>(st_.selText)];
      b.panel = model::cellAtFraction(v_, t.x, t.y);
      const BoxSize bs = out.textBoxes[static_cast<size_t>(st_.selText)];
      b.cx = t.x * W_;
      b.cy = t.y * H_;
      b.turn = t.rot * kDeg;
      // The extra 8 matches the 4-pixel margin on each side of the dashed outline in text(), so
      // the handles sit on its corners.
      b.w = bs.w + 8;
      b.h = bs.h + 8;
      b.part = model::panelRect(sheet_, b.panel, W_, H_);
      return b;
    }
    if (!st_.selPart.set() || st_.selPart.panel >= v_.c * v_.r) return std::nullopt;
    b.panel = st_.selPart.panel;
    const model::Frame* part = model::frAt(frameOf(b.panel), st_.selPart.path);
    if (!part || part->split()) return std::nullopt;
    b.part = model::frP(sheet_, side_, b.panel, W_, H_, st_.selPart.path);
    const auto at = placement(*part, b.part.w, b.part.h);
    const double t = model::panelTurn(sheet_, side_, b.panel) * kDeg;
    const double ox = part->x * b.part.w, oy = part->y * b.part.h;
    // The crop offset is measured along the panel's turned axes and is rotated back into side
    // pixels here. With a turn of 180 degrees, an offset of (10, 0) moves the centre 10 pixels to
    // the left.
    b.cx = b.part.x + b.part.w / 2 + std::cos(t) * ox - std::sin(t) * oy;
    b.cy = b.part.y + b.part.h / 2 + std::sin(t) * ox + std::cos(t) * oy;
    b.turn = t + part->r * kDeg;
    // Without a picture the size stays 0 × 0: handles() then draws nothing, while snapLines() can
    // still use the part's rectangle.
    if (at) {
      b.w = at->px->full.w * at->s;
      b.h = at->px->full.h * at->s;
    }
    return b;
  }

  // The lines pass through the centre of the selected part, or of the panel for a text, and run
  // across the whole panel.
  void snapLines(const model::SheetSide& sd, const SideDrawn& out) {
    if (!st_.snapV && !st_.snapH) return;
    const auto b = selection(sd, out);
    if (!b) return;
    const Rect pr = model::panelRect(sheet_, b->panel, W_, H_);
    const double mx = b->part.x + b->part.w / 2, my = b->part.y + b->part.h / 2;
    const Stroke pink{kPink, std::max(1.5, 1.5 * st_.k), {}};
    if (st_.snapV) p_.line(mx, pr.y, mx, pr.bottom(), pink);
    if (st_.snapH) p_.line(pr.x, my, pr.right(), my, pink);
  }

  void handles(const model::SheetSide& sd, const SideDrawn& out) {
    const auto b = selection(sd, out);
    if (!b || !drawn(b->panel) || !(b->w > 0) || !(b->h > 0)) return;
    Saved s(p_);
    p_.translate(b->cx, b->cy);
    p_.rotate(b->turn);
    corners(p_, b->w, b->h);
  }

  Painter& p_;
  const model::Zine& zine_;
  const model::Sheet& sheet_;
  int side_;
  double W_, H_;
  bool editing_;
  const DrawOptions& o_;
  const DrawState& st_;
  const ImageTable& images_;
  const model::Variant& v_;
  double u_;
  std::vector<Faint> faint_;
};

// Fills whole tiles from the strip's top left corner and may overshoot its right and bottom edges,
// so the caller must have clipped to the strip. An unknown pattern name draws nothing.
void spinePattern(Painter& p, const model::Spine& sp, const Rect& strip, double u) {
  if (sp.pat == "none" || sp.pat.empty()) return;
  // The tile is a whole number of pixels and at least 4, which also keeps the divisions below away
  // from zero.
  const double z = std::max(4.0, std::round(sp.ps * u));
  const Color pc = colorOr(sp.pc, kInk);
  const double x0 = strip.x, y0 = strip.y;
  const int cols = static_cast<int>(std::ceil(strip.w / z)), rows = static_cast<int>(std::ceil(strip.h / z));
  // The repeated tile drawn as one path per pattern: the same shapes a tile
  // pattern would paint, without a picture to cache.
  Path path;
  if (sp.pat == "stripes") {
    for (int j = 0; j < rows; ++j) path.rect(x0, y0 + j * z, cols * z, z / 2);
  } else if (sp.pat == "checks") {
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < cols; ++i) {
        path.rect(x0 + i * z, y0 + j * z, z / 2, z / 2);
        path.rect(x0 + i * z + z / 2, y0 + j * z + z / 2, z / 2, z / 2);
      }
  } else if (sp.pat == "dots") {
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < cols; ++i) path.circle(x0 + (i + 0.5) * z, y0 + (j + 0.5) * z, z / 5);
  } else if (sp.pat == "grid") {
    // Each tile's outline is cut by the tile, so neighbours share lines of
    // the whole width, centred on the tile edges.
    const double half = z / 16;
    // One more line than there are tiles, to close the far edge: 3 columns get 4 lines, each z / 8
    // thick.
    for (int i = 0; i <= cols; ++i) path.rect(x0 + i * z - half, y0, 2 * half, rows * z);
    for (int j = 0; j <= rows; ++j) path.rect(x0, y0 + j * z - half, cols * z, 2 * half);
  } else if (sp.pat == "diagonal") {
    // Lines from (o, z) to (o + z, 0) in every tile join into x + y = n·z.
    Path lines;
    // The span is the largest x + y within the tiles, so the lines reach the far corner. With 2
    // columns, 3 rows and z = 10 it is 50, and n runs from 0 to 6. Each line starts and ends
    // outside the tiles, which keeps its caps out of sight.
    const double span = cols * z + rows * z;
    for (int n = 0; n * z <= span + z; ++n)
      lines.moveTo(x0 + n * z + z, y0 - z).lineTo(x0 + n * z - span - z, y0 + span + z);
    p.stroke(lines, {pc, z / 4, {}});
    return;
  } else {
    return;
  }
  p.fill(path, pc);
}

}  // namespace

// The width is that of the widest line and the height counts empty lines too. Two lines at a
// 20-pixel size without a background box are 46 pixels high; a box adds its padding on each side.
BoxSize textBoxSize(Painter& p, const model::Text& text, double u) {
  const TextStyle st = textStyle(text, u);
  const auto lines = splitLines(text.t);
  double widest = 0;
  for (const auto& l : lines) widest = std::max(widest, p.measureText(l, st));
  const double pad = boxOn(text) ? text.bgp.value_or(2) * u : 0;
  const double lh = 1.15 * st.font.size;
  return {widest + 2 * pad, static_cast<double>(lines.size()) * lh + 2 * pad};
}

void drawText(Painter& p, const model::Text& text, double u, double W, double H, bool blur) {
  const TextStyle st = textStyle(text, u);
  const auto lines = splitLines(text.t);
  const BoxSize box = textBoxSize(p, text, u);
  Saved s(p);
  if (text.on.value_or(false)) {
    // The offset is fixed before the text is turned, so subtracting the text's turn makes the
    // shadow turn with it. At 120 degrees and no turn it falls right and down, (0.5 d, 0.87 d);
    // with a turn of 90 it falls left and down, (-0.87 d, 0.5 d).
    const double a = (text.sg.value_or(120) - text.rot) * kDeg, d = text.sd.value_or(1.5) * u;
    p.setShadow({withAlpha(colorOr(text.sc.value_or("#000000"), Color{}), text.sa.value_or(0.5)),
                 blur ? text.sb.value_or(2) * u : 0, -std::cos(a) * d, std::sin(a) * d});
  }
  p.translate(text.x * W, text.y * H);
  p.rotate(text.rot * kDeg);
  if (boxOn(text)) {
    const double r = std::min({text.bgr.value_or(1.5) * u, box.w / 2, box.h / 2});
    p.fill(Path().roundRect(-box.w / 2, -box.h / 2, box.w, box.h, std::max(0.0, r)),
           withAlpha(colorOr(text.bgc.value_or("#FFFFFF"), kWhite), text.bga.value_or(1)));
    // The box has already cast the shadow; left on, the letters would cast a second one onto the
    // box.
    if (text.on.value_or(false)) p.setShadow({});
  }
  // Lines are spread evenly about the centre: two lines sit at -0.5 and +0.5 line heights, three
  // at -1, 0 and +1. Empty lines are not drawn but keep their place.
  const double lh = 1.15 * st.font.size, n = static_cast<double>(lines.size());
  for (size_t k = 0; k < lines.size(); ++k)
    if (!lines[k].empty()) p.text(lines[k], 0, (static_cast<double>(k) - (n - 1) / 2) * lh, st);
}

void drawSpine(Painter& p, const model::Sheet& sheet, int side, double W, double H, bool blur) {
  const model::Variant& v = model::sheetVariant(sheet);
  if (!sheet.spine || !sheet.spine->on || !model::hasSpineStrip(v, side)) return;
  const model::Spine& sp = *sheet.spine;
  const double u = model::pxPerMm(sheet, W);
  const Rect panel = model::panelRect(sheet, (v.r - 1) * v.c, W, H);
  // The strip lies along the panel's right edge and is never wider than the panel; a zero or
  // negative width draws nothing.
  const double sw = std::min(sp.w * u, panel.w);
  if (!(sw > 0)) return;
  const Rect strip{panel.right() - sw, panel.y, sw, panel.h};
  Saved s(p);
  p.clip(Path().rect(strip.x, strip.y, strip.w, strip.h));
  p.fillRect(strip.x, strip.y, strip.w, strip.h, colorOr(sp.col, kWhite));
  spinePattern(p, sp, strip, u);
  if (sp.t.empty()) return;

  TextStyle st;
  st.font = {sp.font, sp.wt, false, sp.fs * u};
  st.color = colorOr(sp.tc, kInk);
  st.align = Align::Center;
  st.baseline = Baseline::Middle;
  const double lh = 1.15 * st.font.size;
  // Set before the rotation below, so the shadow keeps its direction on the side whichever way the
  // spine text runs.
  if (sp.sh) {
    const double a = sp.sg * kDeg, d = sp.sd * u;
    p.setShadow({withAlpha(colorOr(sp.sc, Color{}), sp.sa), blur ? sp.sb * u : 0, -std::cos(a) * d,
                 std::sin(a) * d});
  }
  // px shifts the text across the strip in millimetres, while pos moves it along as a percentage
  // of the panel's height: 10 puts it a tenth of that height below the middle.
  p.translate(strip.x + strip.w / 2 + sp.px * u, panel.y + panel.h / 2 + sp.pos / 100 * panel.h);
  const auto lines = splitLines(sp.t);
  const double n = static_cast<double>(lines.size());
  // Letters stay upright and are stacked one line height apart, centred on the origin. Each line
  // of text becomes a column, the first one leftmost.
  if (sp.mode == "down") {
    for (size_t k = 0; k < lines.size(); ++k) {
      const auto letters = codePoints(lines[k]);
      const double m = static_cast<double>(letters.size());
      for (size_t j = 0; j < letters.size(); ++j)
        p.text(letters[j], (static_cast<double>(k) - (n - 1) / 2) * lh, (static_cast<double>(j) - (m - 1) / 2) * lh,
               st);
    }
    return;
  }
  // Any mode other than "down" and "ccw" reads clockwise, from top to bottom.
  p.rotate(sp.mode == "ccw" ? -std::numbers::pi / 2 : std::numbers::pi / 2);
  for (size_t k = 0; k < lines.size(); ++k)
    if (!lines[k].empty()) p.text(lines[k], 0, (static_cast<double>(k) - (n - 1) / 2) * lh, st);
}

// The outer Saved gives the painter back in the state it came in, even when run() throws for a
// missing side.
SideDrawn drawSide(Painter& p, const model::Zine& zine, int sheet, int side, double W, double H, bool editing,
                   const DrawOptions& options, const DrawState& state, const ImageTable& images) {
  if (sheet < 0 || sheet >= static_cast<int>(zine.sheets.size()))
    throw Error("no sheet " + std::to_string(sheet) + " in this zine");
  Saved s(p);
  return SideDrawer(p, zine, zine.sheets[static_cast<size_t>(sheet)], side, W, H, editing, options, state, images)
      .run();
}

// Scales the panel's longer side to px and swaps width and height when the page stands on its
// side. A 74.25 × 105 mm panel at px = 1050 gives k = 10 and 743 × 1050 pixels, or 1050 × 743 with
// a quarter turn.
PageSurface pageSize(const model::Sheet& sheet, int side, int panel, double px) {
  const model::Variant& v = model::sheetVariant(sheet);
  const double cw = sheet.pw / v.c, ch = sheet.ph / v.r;
  PageSurface out;
  out.k = px / std::max(cw, ch);
  const bool across = model::quarterTurns(model::panelTurn(sheet, side, panel)) % 2 == 1;
  out.w = static_cast<int>(std::lround((across ? ch : cw) * out.k));
  out.h = static_cast<int>(std::lround((across ? cw : ch) * out.k));
  return out;
}

SideDrawn pageCanvas(Painter& p, const model::Zine& zine, int sheet, int side, int panel, double px, bool editing,
                     bool live, const DrawOptions& options, const DrawState& state, const ImageTable& images) {
  if (sheet < 0 || sheet >= static_cast<int>(zine.sheets.size()))
    throw Error("no sheet " + std::to_string(sheet) + " in this zine");
  const model::Sheet& sh = zine.sheets[static_cast<size_t>(sheet)];
  const PageSurface size = pageSize(sh, side, panel, px);
  // The whole side is laid out at the page's scale, so positions and sizes agree with the sheet
  // view; the transform below then brings the one panel onto the surface.
  const double W = sh.pw * size.k, H = sh.ph * size.k;
  const model::Rect cell = model::panelRect(sh, panel, W, H);
  DrawOptions o = options;
  o.onlyPanel = panel;
  o.pageMode = true;
  DrawState st = state;
  // Works on a copy of the state, so the caller's selection survives.
  if (!live) {
    st.selPart = {};
    st.selText = -1;
    st.drop = {};
    st.dropEdge = 0;
    st.snapV = st.snapH = false;
  }
  Saved s(p);
  // Read from the last step back: the panel's centre moves to the origin, the panel's turn is
  // undone, and the result is centred on the surface.
  p.translate(size.w / 2.0, size.h / 2.0);
  p.rotate(-model::panelTurn(sh, side, panel) * kDeg);
  p.translate(-(cell.x + cell.w / 2), -(cell.y + cell.h / 2));
  return drawSide(p, zine, sheet, side, W, H, editing, o, st, images);
}

// Converts millimetres through inches: 210 mm at 300 dpi is 2480 pixels.
SideSurface renderSize(const model::Sheet& sheet, double dpi) {
  return {static_cast<int>(std::lround(sheet.pw / 25.4 * dpi)), static_cast<int>(std::lround(sheet.ph / 25.4 * dpi))};
}

// Starts from the caller's options but overrides the four set here, so those in base have no
// effect. The state is empty because nothing is being edited.
SideDrawn renderPage(Painter& p, const model::Zine& zine, int sheet, int side, double dpi, int previews,
                     bool emptyPlaceholders, const ImageTable& images, const DrawOptions& base) {
  if (sheet < 0 || sheet >= static_cast<int>(zine.sheets.size()))
    throw Error("no sheet " + std::to_string(sheet) + " in this zine");
  const SideSurface size = renderSize(zine.sheets[static_cast<size_t>(sheet)], dpi);
  DrawOptions o = base;
  o.previews = previews > 0;
  o.fast = previews == 2;
  o.screen = previews == 1;
  o.emptyPlaceholders = emptyPlaceholders;
  return drawSide(p, zine, sheet, side, size.w, size.h, false, o, DrawState{}, images);
}

// Fits the sheet into the area less its margins, applies the zoom, then picks a pixel density that
// keeps the surface within bounds. A sheet without a positive size gives the default, empty fit.
SurfaceFit fit(const model::Sheet& sheet, double areaW, double areaH, double zoom, double pixelRatio, bool current) {
  SurfaceFit f;
  if (!(sheet.pw > 0) || !(sheet.ph > 0)) return f;
  const double a = sheet.pw / sheet.ph;
  const double base = std::max(1.0, std::min(areaW - 24, (areaH - 24 - 34) * a));
  f.shownW = base * std::clamp(zoom, 0.25, 6.0);
  f.shownH = f.shownW / a;
  // The density is capped by a pixel budget and by a longest side of 6000. A current square sheet
  // shown at 800 × 800 keeps a pixel ratio of 2 and gets 1600 × 1600; shown at 4800 × 4800 the
  // budget lowers the density to about 0.59, or 2828 × 2828.
  const double budget = current ? 8000000 : 3000000;
  double d = current ? pixelRatio : 1;
  d = std::min({d, std::sqrt(budget / (f.shownW * f.shownH)), 6000 / std::max(f.shownW, f.shownH)});
  f.density = d;
  f.pxW = static_cast<int>(std::lround(f.shownW * d));
  f.pxH = static_cast<int>(std::lround(f.shownH * d));
  return f;
}

}  // namespace qf::draw
