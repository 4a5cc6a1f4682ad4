/*
 * Checks the drawing of a zine side by recording it in a DrawList and inspecting the recorded
 * operations, so no pixels are compared. A test builds a small zine, draws it with drawSide,
 * drawText or pageCanvas, and then picks operations out by kind, colour or stroke width through
 * the helpers at the top. Positions and angles are checked by mapping an operation through the
 * transform in force at its index. Operation order matters too, since a clip or an alpha only
 * affects what follows it. The last test covers surface sizes alone and draws nothing.
 */
#include "engine/draw/side_drawing.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/draw/draw_list.h"
#include "engine/model/geometry.h"

namespace qf::draw {
namespace {

using Kind = DrawOp::Kind;
constexpr double kPi = std::numbers::pi;

// A mini zine on A4 landscape: the top row is printed upside down.
model::Zine miniZine() {
  model::Zine z;
  // The last two arguments are the padding in millimetres and the corner radius. At 4 px per mm
  // the padding takes 12 px off each side of a 297 × 420 px panel, which leaves a 273 × 396 px
  // frame.
  z.sheets.push_back(model::blankSheet("S", "mini8", 0, "A4", 'l', 3, 2));
  model::Photo photo;
  photo.id = "iphoto";
  photo.name = "photo.jpg";
  // The photo is listed in the zine but placed in no frame; a test puts it in one by setting that
  // frame's id. The same id is the key in kImages, so the two have to stay equal.
  z.bank.push_back(photo);
  return z;
}

model::SheetSide& side0(model::Zine& z) { return z.sheets[0].sides[0]; }

// Each entry gives the full size, the preview size if there is one, the thumbnail size and whether
// a preview is still pending.
const ImageTable kImages = {{"iphoto", {{160, 120}, PictureSize{80, 60}, PictureSize{16, 12}, false}}};

// Ten units a character, so boxes are easy to predict.
DrawList measuredList() {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so a two-byte letter
  // counts once. Letter spacing is added for every character, the last one included: five
  // characters with spacing 4.32 measure 5 × 14.32 = 71.6.
  return DrawList([](std::string_view t, const TextStyle& st) {
    double n = 0;
    for (unsigned char c : t)
      if ((c & 0xC0) != 0x80) ++n;
    return n * (10 + st.letterSpacing);
  });
}

// Returns indices and not operations, because the index is what transformAt needs and what shows
// which operation came first.
std::vector<size_t> find(const DrawList& d, Kind kind) {
  std::vector<size_t> out;
  for (size_t i = 0; i < d.ops().size(); ++i)
    if (d.ops()[i].kind == kind) out.push_back(i);
  return out;
}

// Colours serve as fingerprints for the parts of a drawing. The comparison includes alpha, so the
// same teal at 0x22 and at 0x66 counts as two different fills.
size_t countFills(const DrawList& d, Color c) {
  size_t n = 0;
  for (const auto& op : d.ops())
    if (op.kind == Kind::Fill && op.color == c) ++n;
  return n;
}

// Width is part of the match because several marks share a colour and differ only in thickness.
// The small tolerance allows for widths that come out of a calculation.
size_t countStrokes(const DrawList& d, Color c, double width) {
  size_t n = 0;
  for (const auto& op : d.ops())
    if (op.kind == Kind::Stroke && op.stroke.color == c && std::abs(op.stroke.width - width) < 1e-9) ++n;
  return n;
}

// The direction in which the transformed x axis points, from -π to π. A half turn can come out
// with either sign, so tests compare its absolute value or take the remainder by a full turn.
double angleOf(const Affine& m) { return std::atan2(m.b, m.a); }

// A4 landscape is 297 × 210 mm, hence 1188 × 840. The mini8 fold has four columns and two rows, so
// panels 0 to 3 are the upside-down top row and 4 to 7 the upright bottom row.
const double W = 1188, H = 840;  // 4 px per mm

TEST(DrawSide, PlacesACroppedPhotoInATurnedPanel) {
  model::Zine z = miniZine();
  model::Frame& f = side0(z).frames[0];  // page 5, printed upside down
  f.id = "iphoto";
  f.x = 0.1;
  f.y = -0.05;
  f.z = 1.3;
  f.r = 8;
  DrawList d;
  drawSide(d, z, 0, 0, W, H, false, {}, {}, kImages);

  auto images = find(d, Kind::Image);
  ASSERT_EQ(images.size(), 1u);
  const DrawOp& op = d.ops()[images[0]];
  const model::Rect r = model::frameRect(z.sheets[0], 0, 0, W, H);
  // The photo covers the frame, so the larger ratio wins: max(273 / 160, 396 / 120) = 3.3, and
  // zoom 1.3 makes it 4.29. The drawn photo is then 686.4 × 514.8 px.
  const double s = std::max(r.w / 160, r.h / 120) * 1.3;
  EXPECT_NEAR(op.w, 160 * s, 1e-3);
  EXPECT_NEAR(op.h, 120 * s, 1e-3);
  EXPECT_EQ(op.image.source, ImageSource::Full);

  // The crop offset follows the finished page: on an upside-down panel it
  // moves the photo the other way on the sheet.
  const Affine m = d.transformAt(images[0]);
  double cx, cy;
  // The centre of the image is mapped to sheet coordinates, since op.x and op.y are relative to
  // the transform in force.
  m.apply(op.x + op.w / 2, op.y + op.h / 2, cx, cy);
  // An x offset of 0.1 moves the photo 27.3 px to the left on the sheet, and a y offset of -0.05
  // moves it 19.8 px down. Both signs are the reverse of the frame's own values.
  EXPECT_NEAR(cx, r.x + r.w / 2 - 0.1 * r.w, 1e-3);
  EXPECT_NEAR(cy, r.y + r.h / 2 + 0.05 * r.h, 1e-3);
  // The panel's half turn and the photo's own 8° add up to 188°, which atan2 reports as -172°.
  // Taking the remainder by a full turn makes the two equal.
  EXPECT_NEAR(std::remainder(angleOf(m) - (180 + 8) * kPi / 180, 2 * kPi), 0, 1e-6);

  // Clipped to the frame's rounded rectangle first.
  auto clips = find(d, Kind::Clip);
  ASSERT_FALSE(clips.empty());
  EXPECT_LT(clips[0], images[0]);
  // Only the number of path verbs is compared, so the size of the sample rectangle is irrelevant;
  // it just needs a radius to have rounded corners.
  EXPECT_EQ(d.ops()[clips[0]].path.verbs().size(), Path().roundRect(0, 0, 10, 10, 2).verbs().size());
}

TEST(DrawSide, ChoosesThePictureToDraw) {
  // Each row sets the three option flags, the pictures on hand and the zoom, and names the source
  // that must be drawn. The limit for a 400 px preview is 1.15 × 400 = 460 px: 528 px at zoom 1 is
  // over it, 105.6 px at zoom 0.2 is under.
  struct Case {
    bool previews, fast, screen;
    double previewW;  // 0: no preview
    bool pending;
    double zoom;
    ImageSource want;
  };
  // Page 1's frame is 273 × 396 px; the 160 × 120 photo covers it at
  // s = 3.3 × zoom, so it is drawn 528 px wide at zoom 1: more than 1.15 ×
  // a 400 px preview.
  const Case cases[] = {
      {false, false, false, 400, false, 1, ImageSource::Full},
      {true, false, false, 400, false, 1, ImageSource::Full},       // preview too small
      {true, true, false, 400, false, 1, ImageSource::Preview},     // fast takes it anyway
      {true, false, false, 400, false, 0.2, ImageSource::Preview},  // small enough
      {true, false, true, 0, true, 1, ImageSource::Thumbnail},      // screen, preview pending
      {true, false, true, 0, false, 1, ImageSource::Full},          // nothing pending
      {false, false, true, 0, true, 1, ImageSource::Thumbnail},     // screen mode on its own
  };
  for (const Case& c : cases) {
    model::Zine z = miniZine();
    side0(z).frames[7].id = "iphoto";
    side0(z).frames[7].z = c.zoom;
    ImageTable images = {{"iphoto", {{160, 120}, std::nullopt, PictureSize{16, 12}, c.pending}}};
    // The preview keeps the photo's 4:3 shape, so 400 px wide means 300 px high.
    if (c.previewW > 0) images["iphoto"].preview = PictureSize{c.previewW, c.previewW * 0.75};
    DrawOptions o;
    o.previews = c.previews;
    o.fast = c.fast;
    o.screen = c.screen;
    DrawList d;
    drawSide(d, z, 0, 0, W, H, false, o, {}, images);
    auto found = find(d, Kind::Image);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(d.ops()[found[0]].image.source, c.want)
        << c.previews << c.fast << c.screen << " preview " << c.previewW << " zoom " << c.zoom;
  }
}

TEST(DrawSide, LookKeysNameFilteredCopiesButSpareLeftOutPhotosAndLooksNotInForce) {
  model::Zine z = miniZine();
  side0(z).frames[7].id = "iphoto";
  DrawOptions o;
  // Stands in for the real key function and returns the look's own "k". An empty key in the result
  // therefore means that the drawing code did not apply the look to this photo.
  o.lookKey = [](const model::Look& look, const std::string&) { return look.value("k", std::string()); };
  struct Case {
    model::Look zineLook;
    const char* want;
  };
  const nlohmann::json warm = {{{"id", "gold"}, {"a", 1}}};
  // In order: no look at all, a look in force, one switched off, one that leaves this photo out
  // through "ex", and one whose only step has strength 0. Only the second may name a filtered
  // copy.
  const Case cases[] = {
      {nullptr, ""},
      {{{"on", true}, {"k", "warm"}, {"st", warm}}, "warm"},
      {{{"on", false}, {"k", "warm"}, {"st", warm}}, ""},
      {{{"m", "some"}, {"ex", {"iphoto"}}, {"k", "warm"}, {"st", warm}}, ""},
      {{{"on", true}, {"k", "warm"}, {"st", {{{"id", "gold"}, {"a", 0}}}}}, ""},
  };
  for (const Case& c : cases) {
    z.fx = c.zineLook;
    DrawList d;
    drawSide(d, z, 0, 0, W, H, false, o, {}, kImages);
    auto found = find(d, Kind::Image);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(d.ops()[found[0]].image.look, c.want) << c.zineLook.dump();
  }
}

TEST(DrawSide, EmptyAndMissingFramesArePlaceholdersOnlyWhileEditing) {
  model::Zine z = miniZine();
  side0(z).frames[7].id = "igone";  // not in Pictures
  const Color cream{0xFB, 0xF3, 0xE4, 255};
  struct Case {
    bool editing, placeholders;
    size_t creamFills;
  };
  // With a missing photo in one frame and seven empty frames, all eight panels must be treated
  // alike. Either flag alone is enough to bring the placeholders out.
  for (const Case& c : {Case{true, false, 8}, Case{false, false, 0}, Case{false, true, 8}}) {
    DrawOptions o;
    o.emptyPlaceholders = c.placeholders;
    DrawList d;
    drawSide(d, z, 0, 0, W, H, c.editing, o, {}, kImages);
    EXPECT_EQ(countFills(d, cream), c.creamFills);
    EXPECT_EQ(find(d, Kind::Text).size(), c.creamFills) << "one label per placeholder";
    EXPECT_TRUE(find(d, Kind::Image).empty());
  }
  // The label of an upside-down page is drawn turned with it, and translated.
  DrawList d;
  // Labels are recorded in panel order, so the first text belongs to the turned page 5 and the
  // eighth to the upright panel 7.
  drawSide(d, z, 0, 0, W, H, true, {}, {}, kImages);
  auto texts = find(d, Kind::Text);
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(d.ops()[texts[0]].text, "5");
  EXPECT_NEAR(std::abs(angleOf(d.transformAt(texts[0]))), kPi, 1e-9);
  EXPECT_NEAR(angleOf(d.transformAt(texts[7])), 0, 1e-9);
  EXPECT_EQ(d.ops()[texts[0]].style.font.family, "Fraunces");
  EXPECT_EQ(d.ops()[texts[0]].style.font.weight, 500);
}

TEST(DrawText, LetterSpacingLinesAndTheBackgroundBox) {
  model::Text t;
  t.t = "Hello\nzines";
  t.fs = 9;
  t.ls = 12;
  t.w = 600;
  t.font = "Inter";
  t.bg = true;
  t.bgp = 2;
  t.bgc = "#FFE800";
  t.bga = 0.5;
  DrawList d = measuredList();
  // At 4 px per mm a font size of 9 becomes 36 px. Letter spacing is given in hundredths of the
  // font size, so 12 becomes 4.32 px.
  const double u = 4, size = 36, spacing = 0.12 * size;
  const BoxSize box = textBoxSize(d, t, u);
  // Both lines have five characters and are equally wide, 71.6 px; the background's 2 mm of
  // padding adds 8 px on each side, giving 87.6. The height is two lines of 41.4 px plus the same
  // padding, 98.8.
  EXPECT_NEAR(box.w, 5 * (10 + spacing) + 2 * 8, 1e-9);
  EXPECT_NEAR(box.h, 2 * 1.15 * size + 2 * 8, 1e-9);

  drawText(d, t, u, W, H, true);
  auto texts = find(d, Kind::Text);
  ASSERT_EQ(texts.size(), 2u);
  const DrawOp& first = d.ops()[texts[0]];
  EXPECT_NEAR(first.style.letterSpacing, spacing, 1e-9);
  EXPECT_NEAR(first.style.font.size, size, 1e-9);
  EXPECT_EQ(first.style.align, Align::Center);
  EXPECT_EQ(first.style.baseline, Baseline::Middle);
  // The lines are centred on the text's origin. With two of them the middles lie half a line
  // height above and below it, at -20.7 and 20.7.
  EXPECT_NEAR(first.y, -1.15 * size / 2, 1e-9);
  EXPECT_NEAR(d.ops()[texts[1]].y, 1.15 * size / 2, 1e-9);
  // An opacity of 0.5 is rounded to alpha 128, and one fill serves both lines.
  EXPECT_EQ(countFills(d, Color{0xFF, 0xE8, 0x00, 128}), 1u);
}

// The shadow's direction on the finished page, from a drawing of that page.
std::pair<double, double> pageShadow(int panel, double rot) {
  model::Zine z = miniZine();
  const model::Variant& v = model::sheetVariant(z.sheets[0]);
  model::Text t;
  t.t = "Hi";
  t.rot = rot;
  t.on = true;
  t.sg = 90;
  t.sd = 2;
  // Text positions are fractions of the whole sheet, so adding half a cell puts the text in the
  // middle of the given panel.
  t.x = (model::panelColumn(v, panel) + 0.5) / v.c;
  t.y = (model::panelRow(v, panel) + 0.5) / v.r;
  side0(z).texts.push_back(t);
  DrawList d;
  pageCanvas(d, z, 0, 0, panel, 400, false, false, {}, {}, {});
  auto shadows = find(d, Kind::Shadow);
  EXPECT_FALSE(shadows.empty());
  // A gtest ASSERT needs a function that returns void, so the helper reports the failure with
  // EXPECT and leaves before indexing an empty list.
  if (shadows.empty()) return {0, 0};
  const Affine m = d.transformAt(shadows[0]);
  const Shadow& s = d.ops()[shadows[0]].shadow;
  // A shadow offset is a direction, not a point: only the linear part of the transform is applied
  // and the translation is left out.
  return {m.a * s.dx + m.c * s.dy, m.b * s.dx + m.d * s.dy};
}

TEST(DrawText, AShadowFallsTheSameWayOnEveryUprightPage) {
  // Page 1 is printed upright, page 5 upside down; a text turned with its
  // panel reads upright, and its shadow falls the same way on both pages.
  auto upright = pageShadow(7, 0);
  auto turned = pageShadow(0, 180);
  EXPECT_NEAR(upright.first, turned.first, 1e-6);
  EXPECT_NEAR(upright.second, turned.second, 1e-6);
  EXPECT_GT(upright.second, 1) << "sin(90°) × distance, y downwards";
}

TEST(DrawSide, TextsAreClippedToTheirPanelsFrame) {
  model::Zine z = miniZine();
  model::Text t;
  t.t = "Cut";
  // In a 4 × 2 grid, x = 0.49 falls in column 1 and y = 0.6 in row 1, which is panel 1 × 4 + 1 =
  // 5. The centre is only about 12 px from the fold line at 594 px, so the word would run into the
  // next panel without a clip.
  t.x = 0.49;
  t.y = 0.6;  // panel 5
  side0(z).texts.push_back(t);
  DrawList d;
  drawSide(d, z, 0, 0, W, H, false, {}, {}, {});
  auto texts = find(d, Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  const model::Rect fr = model::frameRect(z.sheets[0], 0, 5, W, H);
  size_t clip = 0;
  // Keeps the last clip recorded before the text, which is the innermost one at that point.
  for (size_t i = 0; i < texts[0]; ++i)
    if (d.ops()[i].kind == Kind::Clip) clip = i;
  const auto& pts = d.ops()[clip].path.points();
  double maxX = 0;
  // The points are stored as a flat list of x and y in turn, so a step of two visits the x values
  // only.
  for (size_t i = 0; i < pts.size(); i += 2) maxX = std::max(maxX, pts[i]);
  EXPECT_NEAR(maxX, fr.right(), 1e-9);

  // In page mode for another panel the text is not drawn at all.
  DrawList other;
  DrawOptions o;
  o.onlyPanel = 4;
  drawSide(other, z, 0, 0, W, H, false, o, {}, {});
  EXPECT_TRUE(find(other, Kind::Text).empty());
}

model::Zine spineZine(const std::string& pattern, double width) {
  model::Zine z;
  z.sheets.push_back(model::blankSheet("S", "spine", 0, "A4", 'p', 2, 0));
  // The first argument takes the place of a random number; the fixed 0 makes the spine the same on
  // every run.
  model::Spine sp = model::freshSpine(0, "Fraunces");
  sp.col = "#3255A4";
  sp.pat = pattern;
  sp.pc = "#FFE800";
  sp.ps = 3;
  sp.w = width;
  sp.t = "MY ZINE";
  sp.sh = true;
  z.sheets[0].spine = sp;
  return z;
}

TEST(DrawSpine, StripPatternAndText) {
  const double w = 840, h = 1188, u = 4;  // A4 portrait at 4 px per mm
  const Color strip{0x32, 0x55, 0xA4, 255}, pc{0xFF, 0xE8, 0x00, 255};
  struct Case {
    const char* pattern;
    Kind kind;       // how the pattern is drawn
    size_t subpaths; // shapes in its one path
  };
  // The strip is 32 px wide and 297 px high, so tiles of 12 px need ceil(24.75) = 25 rows and
  // ceil(2.67) = 3 columns. Stripes then make 25 shapes, checks 150, dots 75 and the grid 25 + 3 +
  // 2 = 30.
  const double z = 12;  // round(3 mm × u)
  const double stripH = h / 4;
  const int rows = static_cast<int>(std::ceil(stripH / z)), cols = static_cast<int>(std::ceil(8 * u / z));
  const Case cases[] = {
      {"stripes", Kind::Fill, static_cast<size_t>(rows)},
      {"checks", Kind::Fill, static_cast<size_t>(2 * rows * cols)},
      {"dots", Kind::Fill, static_cast<size_t>(rows * cols)},
      {"grid", Kind::Fill, static_cast<size_t>(rows + cols + 2)},
  };
  for (const Case& c : cases) {
    model::Zine zz = spineZine(c.pattern, 8);
    DrawList d;
    drawSide(d, zz, 0, 0, w, h, false, {}, {}, {});
    EXPECT_EQ(countFills(d, strip), 1u) << c.pattern;
    size_t closes = 0, found = 0;
    for (const auto& op : d.ops())
      if (op.kind == c.kind && op.color == pc) {
        ++found;
        // Every shape ends with one Close, so counting those verbs counts the shapes within a
        // single path.
        for (auto v : op.path.verbs()) closes += v == Path::Verb::Close;
      }
    EXPECT_EQ(found, 1u) << c.pattern;
    EXPECT_EQ(closes, c.subpaths) << c.pattern;
  }

  // Diagonal: lines a quarter of the tile wide; the strip sits on the right
  // edge of the Back panel (first of the last row) and clips everything.
  model::Zine zz = spineZine("diagonal", 8);
  DrawList d;
  drawSide(d, zz, 0, 0, w, h, false, {}, {}, {});
  EXPECT_EQ(countStrokes(d, pc, z / 4), 1u);
  size_t clip = 0;
  // Stops at the strip's own fill, so clip ends up as the last clip set before the strip is
  // painted.
  for (size_t i = 0; i < d.ops().size() && !(d.ops()[i].kind == Kind::Fill && d.ops()[i].color == strip); ++i)
    if (d.ops()[i].kind == Kind::Clip) clip = i;
  const auto& pts = d.ops()[clip].path.points();
  // The Back panel covers x from 0 to 210 and y from 891 to 1188. A strip 32 px wide on its right
  // edge therefore starts at (178, 891).
  EXPECT_NEAR(pts[0], w / 4 - 8 * u, 1e-9);
  EXPECT_NEAR(pts[1], 3 * h / 4, 1e-9);
  auto texts = find(d, Kind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(angleOf(d.transformAt(texts[0])), kPi / 2, 1e-9) << "cw reads downwards";
  EXPECT_EQ(find(d, Kind::Shadow).size(), 1u);

  // No strip at all when it has no width.
  model::Zine none = spineZine("stripes", 0);
  DrawList n;
  drawSide(n, none, 0, 0, w, h, false, {}, {}, {});
  EXPECT_EQ(countFills(n, strip), 0u);
  EXPECT_TRUE(find(n, Kind::Text).empty());
}

TEST(DrawSpine, DownStacksLetters) {
  model::Zine z = spineZine("none", 8);
  z.sheets[0].spine->mode = "down";
  z.sheets[0].spine->t = "AB\nC";
  DrawList d;
  drawSide(d, z, 0, 0, 840, 1188, false, {}, {}, {});
  auto texts = find(d, Kind::Text);
  ASSERT_EQ(texts.size(), 3u);
  // One line height serves both as the step between letters and as the distance between columns.
  const double lh = 1.15 * z.sheets[0].spine->fs * 4;
  // Each line of the text becomes a column, and the columns are centred together: A and B stand to
  // the left, C to the right. Within a column the letters are centred as well, so A and B sit half
  // a step above and below the middle and C, alone, exactly on it.
  EXPECT_NEAR(d.ops()[texts[0]].x, -lh / 2, 1e-9);
  EXPECT_NEAR(d.ops()[texts[0]].y, -lh / 2, 1e-9);
  EXPECT_NEAR(d.ops()[texts[1]].y, lh / 2, 1e-9);
  EXPECT_NEAR(d.ops()[texts[2]].x, lh / 2, 1e-9);
  EXPECT_NEAR(d.ops()[texts[2]].y, 0, 1e-9);
}

TEST(DrawState, SelectionDropAndHandles) {
  model::Zine z = miniZine();
  side0(z).frames[7].id = "iphoto";
  const Color red{0xE5, 0x47, 0x2F, 255}, teal{0x2F, 0x9E, 0x8F, 255}, white{255, 255, 255, 255};

  DrawState sel;
  // A part is named by its panel and a path within the frame; the empty path means the whole
  // frame, and "0" the first part of a split one.
  sel.selPart = {7, ""};
  DrawList a;
  drawSide(a, z, 0, 0, W, H, true, {}, sel, kImages);
  EXPECT_EQ(countStrokes(a, red, 3), 1u);
  EXPECT_EQ(countStrokes(a, teal, 2), 4u) << "four corner handles";
  DrawList notEditing;
  drawSide(notEditing, z, 0, 0, W, H, false, {}, sel, kImages);
  EXPECT_EQ(countStrokes(notEditing, red, 3), 0u);

  DrawOptions page;
  page.pageMode = true;
  page.onlyPanel = 7;
  DrawList b;
  drawSide(b, z, 0, 0, W, H, true, page, sel, kImages);
  EXPECT_EQ(countStrokes(b, red, 6), 1u) << "twice as thick in page mode";

  DrawState drop;
  drop.drop = {7, ""};
  // A drop on an edge tints the whole frame lightly and adds a stronger tint for the side the
  // photo would take, which is why two teal fills with different alpha are expected.
  drop.dropEdge = 'l';
  DrawList c;
  drawSide(c, z, 0, 0, W, H, true, {}, drop, kImages);
  EXPECT_EQ(countStrokes(c, white, 9), 1u);
  EXPECT_EQ(countStrokes(c, teal, 5), 1u);
  EXPECT_EQ(countFills(c, Color{0x2F, 0x9E, 0x8F, 0x22}), 1u);
  EXPECT_EQ(countFills(c, Color{0x2F, 0x9E, 0x8F, 0x66}), 1u);

  // While the crop changes, the whole photo shows faintly, unclipped, after every panel.
  DrawState active = sel;
  active.active = true;
  DrawList e;
  drawSide(e, z, 0, 0, W, H, true, {}, active, kImages);
  auto images = find(e, Kind::Image);
  ASSERT_EQ(images.size(), 2u);
  auto alphas = find(e, Kind::Alpha);
  ASSERT_EQ(alphas.size(), 1u);
  // An Alpha operation carries its opacity in x.
  EXPECT_NEAR(e.ops()[alphas[0]].x, 0.3, 1e-9);
  EXPECT_LT(alphas[0], images[1]);
}

TEST(DrawState, SplitLineAndSnapLines) {
  model::Zine z = miniZine();
  model::Frame& f = side0(z).frames[7];
  // Splits the frame into two parts and fills only the first, so there is a dividing line to draw.
  f.d = 'x';
  f.parts.resize(2);
  f.parts[0].id = "iphoto";
  const Color pink{0xFF, 0x2D, 0x95, 255}, red{0xE5, 0x47, 0x2F, 255}, ink{0x1E, 0x1A, 0x16, 255};
  DrawState st;
  st.divLine = {7, ""};
  st.divDragging = true;
  st.divSnapped = true;
  st.k = 2;
  st.selPart = {7, "0"};
  st.snapV = true;
  DrawList d;
  drawSide(d, z, 0, 0, W, H, true, {}, st, kImages);
  // Two pink strokes are expected here, and only their widths tell the dividing line from the snap
  // line.
  EXPECT_EQ(countStrokes(d, pink, 4), 1u) << "the snapped line";
  EXPECT_EQ(countStrokes(d, ink, 3), 1u) << "the grab tab";
  EXPECT_EQ(countStrokes(d, pink, 3), 1u) << "the snap line";
  // The same state is changed step by step from here on, so each drawing keeps the settings of the
  // one before except for the flag just changed.
  st.divSnapped = false;
  DrawList e;
  drawSide(e, z, 0, 0, W, H, true, {}, st, kImages);
  EXPECT_EQ(countStrokes(e, red, 4), 1u);

  // A line under the pointer gets only its tab, and nothing while a photo is carried.
  st.divDragging = false;
  DrawList hover;
  drawSide(hover, z, 0, 0, W, H, true, {}, st, kImages);
  EXPECT_EQ(countStrokes(hover, red, 4), 0u);
  EXPECT_EQ(countStrokes(hover, ink, 3), 1u);
  st.photoDragged = true;
  DrawList carrying;
  drawSide(carrying, z, 0, 0, W, H, true, {}, st, kImages);
  EXPECT_EQ(countStrokes(carrying, ink, 3), 0u);
}

TEST(PageCanvas, AnUpsideDownPageComesOutUpright) {
  model::Zine z = miniZine();
  const model::Sheet& s = z.sheets[0];
  const PageSurface size = pageSize(s, 0, 0, 400);
  // The page takes its long side from the argument and derives the other: 400 × 74.25 / 105 =
  // 282.86, rounded to 283.
  EXPECT_EQ(size.w, 283);  // 74.25 × 105 mm, long side 400 px
  EXPECT_EQ(size.h, 400);
  DrawList d;
  pageCanvas(d, z, 0, 0, 0, 400, true, false, {}, {}, {});
  auto texts = find(d, Kind::Text);
  ASSERT_EQ(texts.size(), 1u) << "only this page's placeholder";
  EXPECT_EQ(d.ops()[texts[0]].text, "5");
  const Affine m = d.transformAt(texts[0]);
  // The panel's half turn and the one that sets the page upright may add up to a full turn instead
  // of zero, and the remainder accepts both.
  EXPECT_NEAR(std::remainder(angleOf(m), 2 * kPi), 0, 1e-9);
  double x, y;
  m.apply(d.ops()[texts[0]].x, d.ops()[texts[0]].y, x, y);
  EXPECT_NEAR(x, size.w / 2.0, 1e-6);
  EXPECT_NEAR(y, size.h / 2.0, 1e-6);
  EXPECT_TRUE(find(d, Kind::Stroke).size() == 2u) << "two diagonals, no guides in page mode";
}

TEST(Sizes, RenderAndSheetSurfaces) {
  model::Zine z = miniZine();
  // 297 mm at 300 dots per inch is 297 / 25.4 × 300 = 3507.9 px, and 210 mm gives 2480.3; both are
  // rounded to the nearest pixel.
  const SideSurface a4 = renderSize(z.sheets[0], 300);
  EXPECT_EQ(a4.w, 3508);
  EXPECT_EQ(a4.h, 2480);
  // 1000 × 800 points of room at zoom 1 on a 2× screen: 976 points wide.
  const SurfaceFit f = fit(z.sheets[0], 1000, 800, 1, 2, true);
  EXPECT_NEAR(f.shownW, 976, 1e-9);
  EXPECT_EQ(f.pxW, 1952);
  // Zoomed in six times, the budget and the 6000-pixel side take over.
  const SurfaceFit big = fit(z.sheets[0], 1000, 800, 6, 2, true);
  EXPECT_LE(big.pxW, 6000);
  EXPECT_LE(static_cast<double>(big.pxW) * big.pxH, 8.01e6);
  // With the last argument false the screen's factor of 2 is not used, leaving one pixel per
  // point.
  EXPECT_EQ(fit(z.sheets[0], 1000, 800, 1, 2, false).pxW, 976);
}

}  // namespace
}  // namespace qf::draw
