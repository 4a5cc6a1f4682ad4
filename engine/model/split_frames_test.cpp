/*
 * Checks how a frame is split into parts, how parts are joined and photos moved, and where the
 * parts lie on the sheet. A part is named by a path of 0 and 1 steps down from the top frame, and
 * the empty path is the whole frame. Tree tests work on a Frame directly; geometry tests put the
 * tree into a sheet side and compare the rectangles, lines and hits that come back. Joining
 * shortens paths, so a path from before a join may name another part afterwards. Panels printed
 * upside down have cases of their own, as A and B trade places on the sheet.
 */
#include "engine/model/split_frames.h"

#include <gtest/gtest.h>

namespace qf::model {
namespace {

constexpr double kEps = 1e-9;

Frame photo(const std::string& id, double x = 0, double y = 0, double z = 1, double r = 0) {
  Frame f;
  f.id = id;
  f.x = x;
  f.y = y;
  f.z = z;
  f.r = r;
  return f;
}

// The split keeps its own id empty and leaves the photos to its parts, as Frame requires. `k` is
// the share of `a`, so 0.25 gives the first part a quarter.
Frame splitOf(char d, Frame a, Frame b, double k = 0.5) {
  Frame f;
  f.d = d;
  f.k = k;
  f.parts = {std::move(a), std::move(b)};
  return f;
}

// Accordion A4 landscape, 4 × 1, 1 px per mm: panel 0 is 74.25 × 210 mm.
// Mini panel 0 is printed upside down.
Sheet accordion(double pad = 0) { return blankSheet("t", "accordion", 0, "A4", 'l', pad, 0); }
Sheet mini(double pad = 0) { return blankSheet("t", "mini8", 0, "A4", 'l', pad, 0); }

TEST(SplitFrames, PathsLeavesAndNodes) {
  Frame f = splitOf('x', splitOf('y', photo("a"), Frame{}), photo("c"));
  EXPECT_EQ(frAt(f, "")->d, 'x');
  EXPECT_EQ(frAt(f, "00")->id, "a");
  EXPECT_EQ(frAt(f, "1")->id, "c");
  // "1" is a photo without parts, so "10" has nothing to descend into; 2 is not a part index.
  EXPECT_EQ(frAt(f, "10"), nullptr);
  EXPECT_EQ(frAt(f, "2"), nullptr);
  std::vector<std::string> paths;
  for (const Leaf& l : frLeaves(f)) paths.push_back(l.path);
  // Leaves come depth first, A before B, and the empty part "01" is listed like the others.
  EXPECT_EQ(paths, (std::vector<std::string>{"00", "01", "1"}));
  // A divider goes by the path of the split it cuts, so the two splits give two dividers and the
  // photo at "1" gives none.
  EXPECT_EQ(frDivs(f), (std::vector<std::string>{"", "0"}));
  // The walk follows A at every split, "" to "0" to "00"; a path that is already a leaf comes back
  // unchanged.
  EXPECT_EQ(frFirstLeaf(f, ""), "00");
  EXPECT_EQ(frFirstLeaf(f, "1"), "1");
  EXPECT_TRUE(frHasPhoto(f));
  EXPECT_FALSE(frHasPhoto(splitOf('x', Frame{}, Frame{})));
}

TEST(SplitFrames, SplitPutsTheNewPartOnTheEdge) {
  struct Row {
    char edge;
    char d;
    std::string newPath, oldPath;
  };
  // Left and top make the new part A and push the old photo to "1"; right and bottom make it B and
  // leave the old photo at "0".
  for (const Row& row : {Row{'l', 'x', "0", "1"}, Row{'r', 'x', "1", "0"}, Row{'t', 'y', "0", "1"},
                         Row{'b', 'y', "1", "0"}}) {
    SCOPED_TRACE(row.edge);
    Frame f = photo("old", 0.2, -0.1, 1.5, 30);
    // Set so that the checks below can tell what follows the photo (the look), what is dropped on
    // both levels (span and cover piece) and what stays on top (the spacing).
    f.look = FrameLook{"old", nlohmann::json::object()};
    f.span = Span{};
    f.mo = CoverPiece{};
    f.pd = 3;
    std::string at = frSplit(f, "", row.edge, "new");
    EXPECT_EQ(at, row.newPath);
    EXPECT_EQ(f.d, row.d);
    EXPECT_EQ(f.k, 0.5);
    EXPECT_TRUE(f.id.empty());
    EXPECT_FALSE(f.look || f.span || f.mo);
    EXPECT_EQ(f.pd, 3);  // spacing stays with the whole frame
    const Frame* old = frAt(f, row.oldPath);
    EXPECT_EQ(old->id, "old");
    EXPECT_EQ(old->x, 0.2);
    EXPECT_EQ(old->z, 1.5);
    EXPECT_EQ(old->r, 30);
    EXPECT_TRUE(old->look);
    EXPECT_FALSE(old->span || old->mo);
    EXPECT_EQ(frAt(f, row.newPath)->id, "new");
    // The new part starts from the default zoom and does not inherit the 1.5 of the photo beside
    // it.
    EXPECT_EQ(frAt(f, row.newPath)->z, 1);
  }
  Frame split = splitOf('x', photo("a"), photo("b"));
  Frame before = split;
  // A split that cannot be made returns the path it was given and changes nothing: here the path
  // names a split instead of a leaf, below the edge letter is unknown.
  EXPECT_EQ(frSplit(split, "", 'l', "n"), "");
  EXPECT_EQ(split, before);
  EXPECT_EQ(frSplit(split, "1", 'q', "n"), "1");
  EXPECT_EQ(split, before);
}

TEST(SplitFrames, SplitThenJoinRestoresTheFrame) {
  for (char edge : {'l', 'r', 't', 'b'}) {
    Frame f = photo("p", 0.1, 0.2, 2, -45);
    f.look = FrameLook{"p", nlohmann::json::object()};
    // The corner radius belongs to the top level, so it must survive the photo moving down and up
    // again. No span or cover piece is set, since the split drops those and the frames would then
    // differ.
    f.rc = 4;
    Frame before = f;
    std::string fresh = frSplit(f, "", edge, "");
    // Joining at the fresh, empty part keeps its sibling, whose path is the parent's, here "".
    EXPECT_EQ(frJoin(f, fresh), "");
    EXPECT_EQ(f, before) << edge;
  }
}

TEST(SplitFrames, JoinKeepsTheHalfWithThePhoto) {
  struct Row {
    const char* name;
    Frame frame;
    std::string path;
    Frame expected;
  };
  // The uneven share shows that a split moving up brings its own `k` along.
  Frame inner = splitOf('y', photo("b"), photo("c"), 0.3);
  // The part named by the path stays if it holds a photo, otherwise its sibling does; with photos
  // in both halves, joining at "1" therefore drops "a".
  const std::vector<Row> rows = {
      {"only the second holds a photo", splitOf('x', Frame{}, photo("b", 0.3)), "0", photo("b", 0.3)},
      {"me holds a photo", splitOf('x', photo("a"), photo("b")), "1", photo("b")},
      {"neither holds a photo", splitOf('x', Frame{}, Frame{}), "1", Frame{}},
      {"the other half's split moves up", splitOf('x', Frame{}, inner), "0", inner},
      {"nested", splitOf('x', photo("a"), splitOf('y', Frame{}, photo("c"))), "10",
       splitOf('x', photo("a"), photo("c"))},
  };
  for (const Row& row : rows) {
    Frame f = row.frame;
    // The survivor takes the parent's place, so the result is the path without its last step: "10"
    // gives "1".
    EXPECT_EQ(frJoin(f, row.path), row.path.substr(0, row.path.size() - 1)) << row.name;
    EXPECT_EQ(f, row.expected) << row.name;
  }
  Frame whole = photo("a");
  // A whole frame has no parent to join into, and "0" names no part of it, so both calls return
  // their path and change nothing.
  EXPECT_EQ(frJoin(whole, ""), "");
  EXPECT_EQ(frJoin(whole, "0"), "0");
  EXPECT_EQ(whole, photo("a"));
}

TEST(SplitFrames, TakingOut) {
  Frame f = splitOf('x', photo("a"), photo("b", 0.4));
  // Emptying A also joins the split, so "b" moves up with its crop and is then reached by the
  // empty path.
  EXPECT_EQ(frOut(f, "0"), "");
  EXPECT_EQ(f, photo("b", 0.4));
  EXPECT_EQ(frOut(f, ""), "");
  EXPECT_EQ(f, Frame{});
}

TEST(SplitFrames, PartRectanglesWithGapAndTurn) {
  Sheet s = accordion(2);
  s.sides[0].frames[1] = splitOf('x', photo("a"), splitOf('y', photo("b"), photo("c")), 0.25);
  s.sides[0].frames[1].pd = 2;
  const double W = s.pw, H = s.ph;
  Rect R = frameRect(s, 0, 1, W, H);
  Rect a = frP(s, 0, 1, W, H, "0"), b = frP(s, 0, 1, W, H, "10"), c = frP(s, 0, 1, W, H, "11");
  EXPECT_NEAR(a.x, R.x, kEps);
  // The gap comes off first and the share applies to the rest, so A gets a quarter of the width
  // less 2.
  EXPECT_NEAR(a.w, (R.w - 2) * 0.25, kEps);
  EXPECT_NEAR(b.x - a.right(), 2, kEps);
  EXPECT_NEAR(b.right(), R.right(), kEps);
  // The inner split has the same gap as the outer one, although only the top frame sets `pd`.
  EXPECT_NEAR(c.y - b.bottom(), 2, kEps);
  EXPECT_NEAR(c.bottom(), R.bottom(), kEps);
  EXPECT_EQ(frP(s, 0, 1, W, H, ""), R);

  // Upside down, "Side by side" puts the new part on the page's right: the sheet's left.
  Sheet m = mini(2);
  m.sides[0].frames[0].id = "p";
  std::string fresh = frSplit(m.sides[0].frames[0], "", 'r', "");
  Rect turned = frameRect(m, 0, 0, m.pw, m.ph);
  Rect part = frP(m, 0, 0, m.pw, m.ph, fresh);
  EXPECT_NEAR(part.x, turned.x, kEps);
  EXPECT_NEAR(part.w, (turned.w - 2) / 2, kEps);
  // The old photo stays part "0", which on this panel ends at the sheet's right edge.
  EXPECT_NEAR(frP(m, 0, 0, m.pw, m.ph, "0").right(), turned.right(), kEps);
}

TEST(SplitFrames, PartUnderPointsNearTheDivider) {
  Sheet s = accordion(4);
  s.sides[0].frames[0] = splitOf('x', photo("a"), photo("b"));
  const double W = s.pw, H = s.ph;
  Rect a = frP(s, 0, 0, W, H, "0"), b = frP(s, 0, 0, W, H, "1");
  const double mid = (a.right() + b.x) / 2, y = H / 2;
  struct Row {
    double x, y;
    std::string part;
  };
  // A point inside the gap goes to the nearer part and the exact middle goes to A. Points outside
  // the frame still give the part on their side, so a hit here is never empty.
  for (const Row& row : {Row{a.right() - 0.1, y, "0"}, Row{a.right() + 0.5, y, "0"}, Row{mid, y, "0"},
                         Row{b.x - 0.5, y, "1"}, Row{b.x + 0.1, y, "1"}, Row{b.right() + 3, y, "1"},
                         Row{a.x - 3, 1, "0"}}) {
    EXPECT_EQ(frHit(s, 0, 0, W, H, row.x, row.y), row.part) << row.x;
  }
  // The same on a panel printed upside down: A is on the sheet's right.
  Sheet m = mini(4);
  m.sides[0].frames[0] = splitOf('x', photo("a"), photo("b"));
  Rect ma = frP(m, 0, 0, m.pw, m.ph, "0");
  EXPECT_EQ(frHit(m, 0, 0, m.pw, m.ph, ma.x + 1, ma.y + 1), "0");
  EXPECT_GT(ma.x, frP(m, 0, 0, m.pw, m.ph, "1").x);
}

TEST(SplitFrames, EdgeZones) {
  const Rect r{100, 100, 100, 200};
  struct Row {
    double x, y;
    bool flipped;
    char edge;
  };
  // The left zone takes in 24 px but not 25, so it is a quarter of the 100 px width with its end
  // left out. A corner lies in two zones and the side one wins, a point outside gives 0, and a
  // flipped panel answers with the opposite letter.
  for (const Row& row : {Row{110, 200, false, 'l'}, Row{190, 200, false, 'r'}, Row{150, 110, false, 't'},
                         Row{150, 290, false, 'b'}, Row{150, 200, false, 0}, Row{125, 200, false, 0},
                         Row{124, 200, false, 'l'}, Row{99, 200, false, 0}, Row{110, 200, true, 'r'},
                         Row{150, 110, true, 'b'}, Row{100, 100, false, 'l'}}) {
    EXPECT_EQ(frEdge(r, row.flipped, row.x, row.y), row.edge) << row.x << "," << row.y << " " << row.flipped;
  }
  // Each half loses half of the gap: (100 - 10) / 2 = 45 wide. The far half starts after near half
  // and gap, at 100 + 45 + 10 = 155, and for stacked halves at 100 + 95 + 10 = 205.
  EXPECT_EQ(frHalf(r, 'l', false, 10), (Rect{100, 100, 45, 200}));
  EXPECT_EQ(frHalf(r, 'l', true, 10), (Rect{155, 100, 45, 200}));
  EXPECT_EQ(frHalf(r, 'b', false, 10), (Rect{100, 205, 100, 95}));
  EXPECT_EQ(frHalf(r, 't', true, 10), (Rect{100, 205, 100, 95}));
}

TEST(SplitFrames, WhereADropGoes) {
  Sheet s = accordion();
  s.sides[0].frames[1] = splitOf('y', photo("a"), Frame{});
  const double W = s.pw, H = s.ph;
  Rect a = frP(s, 0, 1, W, H, "0"), b = frP(s, 0, 1, W, H, "1");
  struct Row {
    double x, y;
    int panel;
    std::string path;
    char edge;
  };
  // Edges count only over a photo. The empty part "1" gives edge 0 even 2 px from its left side,
  // as a drop there simply fills it, and so does the empty frame of panel 3.
  for (const Row& row : {Row{a.x + 2, a.y + a.h / 2, 1, "0", 'l'}, Row{a.x + a.w / 2, a.y + a.h / 2, 1, "0", 0},
                         Row{a.x + a.w / 2, a.y + 1, 1, "0", 't'}, Row{b.x + 2, b.y + b.h / 2, 1, "1", 0},
                         Row{W - 1, 5, 3, "", 0}}) {
    DropPlace d = dropAt(s, 0, W, H, row.x, row.y);
    EXPECT_EQ(d.panel, row.panel);
    EXPECT_EQ(d.path, row.path);
    EXPECT_EQ(d.edge, row.edge) << row.x << "," << row.y;
  }
}

TEST(SplitFrames, MovingPhotos) {
  // Onto another frame's photo without an edge: swapped with their crops.
  Frame one = photo("a", 0.1, 0, 2), two = photo("b", -0.2, 0.3);
  one.look = FrameLook{"a", nlohmann::json::object()};
  one.span = Span{};
  two.mo = CoverPiece{};
  // The result is the path where the moved photo now lies in the target. In a swap the look and
  // crop go with each photo, while spans and cover pieces are dropped on both sides.
  EXPECT_EQ(frMove(one, "", two, "", 0, true), "");
  EXPECT_EQ(two.id, "a");
  EXPECT_EQ(two.x, 0.1);
  EXPECT_EQ(two.z, 2);
  EXPECT_TRUE(two.look);
  EXPECT_FALSE(two.mo || two.span);
  EXPECT_EQ(one.id, "b");
  EXPECT_EQ(one.y, 0.3);
  EXPECT_FALSE(one.look || one.span);

  // Onto an empty frame: moved, and the old half joins its other half.
  Frame src = splitOf('x', photo("a", 0.2), photo("b")), dst;
  EXPECT_EQ(frMove(src, "0", dst, "", 0, true), "");
  EXPECT_EQ(dst, photo("a", 0.2));
  EXPECT_EQ(src, photo("b"));

  // Without join, the old place is only emptied.
  Frame src2 = splitOf('x', photo("a"), photo("b")), dst2;
  frMove(src2, "1", dst2, "", 0, false);
  EXPECT_EQ(src2, splitOf('x', photo("a"), Frame{}));

  // Onto the edge of another frame's photo: that photo is split.
  Frame src3 = photo("a"), dst3 = photo("b");
  // The left edge makes the arriving photo part A of the new split, hence "0".
  EXPECT_EQ(frMove(src3, "", dst3, "", 'l', true), "0");
  EXPECT_EQ(dst3, splitOf('x', photo("a"), photo("b")));
  EXPECT_EQ(src3, Frame{});

  // Nothing to move, or onto itself.
  Frame empty, self = photo("a");
  Frame target = photo("t");
  EXPECT_EQ(frMove(empty, "", target, "", 0, true), "");
  EXPECT_EQ(target, photo("t"));
  // The frame is source and target at once, so even an edge must not split it.
  EXPECT_EQ(frMove(self, "", self, "", 'l', true), "");
  EXPECT_EQ(self, photo("a"));
}

TEST(SplitFrames, MovingWithinOneFrame) {
  // Onto an edge of its own other half: that half splits, the old place
  // empties and joins, so the split moves up.
  Frame f = splitOf('x', photo("a", 0.3), photo("b"));
  // The photo first lands at "11". Emptying and joining "0" then lifts the split from "1" to the
  // top, which shortens the result to "1".
  std::string at = frMove(f, "0", f, "1", 'b', true);
  EXPECT_EQ(f, splitOf('y', photo("b"), photo("a", 0.3)));
  EXPECT_EQ(at, "1");
  EXPECT_EQ(frAt(f, at)->id, "a");

  // Onto the other half's photo: a swap, paths unchanged.
  Frame g = splitOf('y', photo("a"), splitOf('x', photo("b"), photo("c")));
  EXPECT_EQ(frMove(g, "11", g, "0", 0, true), "0");
  EXPECT_EQ(g, splitOf('y', photo("c"), splitOf('x', photo("b"), photo("a"))));

  // Into an empty part whose sibling subtree moves up after the join.
  Frame h = splitOf('x', photo("a"), splitOf('y', Frame{}, photo("c")));
  // The photo goes to "10"; once the old place "0" is joined away, the first step falls off and
  // "0" is left.
  at = frMove(h, "0", h, "10", 0, true);
  EXPECT_EQ(h, splitOf('y', photo("a"), photo("c")));
  EXPECT_EQ(at, "0");
  EXPECT_EQ(frAt(h, at)->id, "a");
}

TEST(SplitFrames, PreviewLeavesTheFrameAlone) {
  Frame f = photo("a");
  std::string at;
  // frWith splits a copy and reports the new part's path through the last argument, so the
  // caller's frame can be compared unchanged.
  Frame preview = frWith(f, "", 'r', "new", &at);
  EXPECT_EQ(f, photo("a"));
  EXPECT_EQ(at, "1");
  EXPECT_EQ(frAt(preview, at)->id, "new");
}

TEST(SplitFrames, DividerLinesAndHits) {
  Sheet s = accordion(4);
  s.sides[0].frames[0] = splitOf('x', photo("a"), splitOf('y', photo("b"), photo("c")));
  const double W = s.pw, H = s.ph;
  Rect a = frP(s, 0, 0, W, H, "0"), b = frP(s, 0, 0, W, H, "10"), c = frP(s, 0, 0, W, H, "11");
  Rect N = frP(s, 0, 0, W, H, "1");
  Line outer = frDivLine(s, 0, 0, W, H, "");
  EXPECT_TRUE(outer.vertical());
  EXPECT_NEAR(outer.x1, (a.right() + b.x) / 2, kEps);
  Line inner = frDivLine(s, 0, 0, W, H, "1");
  EXPECT_NEAR(inner.y1, (b.bottom() + c.y) / 2, kEps);
  // An inner line spans only the part it divides, here part "1", and not the whole panel.
  EXPECT_NEAR(inner.x1, N.x, kEps);
  EXPECT_NEAR(inner.x2, N.right(), kEps);

  // Tolerance plus half the gap (4 mm = 4 px here) either side of a line.
  struct Row {
    double x, y;
    // An empty string is a real answer, the top frame's divider; only nullopt means that no line
    // was hit.
    std::optional<std::string> line;
  };
  // The reach is 6 + 4 / 2 = 8 px, so 8 hits and 8.1 misses. The inner line does not reach into A.
  // At N.x + 1 the point is on the inner line and 3 px from the outer one, and the inner one is
  // chosen.
  for (const Row& row : {Row{outer.x1 + 6 + 2, H / 4, ""}, Row{outer.x1 + 8.1, H / 4, std::nullopt},
                         Row{N.x + 10, inner.y1 - 7, "1"}, Row{a.x + 10, inner.y1, std::nullopt},
                         Row{N.x + 1, inner.y1, "1"}, Row{outer.x1, inner.y1, ""}}) {
    EXPECT_EQ(frDiv(s, 0, 0, W, H, row.x, row.y, 6), row.line) << row.x << "," << row.y;
  }
}

TEST(SplitFrames, DraggingALineClampsAndSnaps) {
  Sheet s = accordion(0);
  s.sides[0].frames[0] = splitOf('x', photo("a"), Frame{});
  const double W = s.pw * 2, H = s.ph * 2;  // 2 px per mm, no gap
  Rect N = frP(s, 0, 0, W, H, "");
  struct Row {
    double share;
    bool free;
    double k;
    bool snapped;
  };
  // Shares are held between 0.08 and 0.92 even in free mode, which turns off only the snapping.
  // Snapping pulls to a third, a half or two thirds within 8 px: 7.9 px off the half snaps and 8.1
  // does not. 0.34 is about 1 px from a third on a panel of 148.5 px.
  for (const Row& row : {Row{0.05, false, 0.08, false}, Row{0.97, true, 0.92, false},
                         Row{0.5 + 7.9 / N.w, false, 0.5, true}, Row{0.5 + 7.9 / N.w, true, 0.5 + 7.9 / N.w, false},
                         Row{0.5 + 8.1 / N.w, false, 0.5 + 8.1 / N.w, false}, Row{0.34, false, 1.0 / 3, true},
                         Row{0.66, false, 2.0 / 3, true}, Row{0.2, false, 0.2, false}}) {
    bool snapped = frDivSet(s, 0, 0, W, H, "", N.x + row.share * N.w, H / 2, 8, row.free);
    EXPECT_NEAR(s.sides[0].frames[0].k, row.k, 1e-12) << row.share;
    EXPECT_EQ(snapped, row.snapped) << row.share;
  }

  // Upside down, the share counts from the sheet's right edge.
  Sheet m = mini(0);
  m.sides[0].frames[0] = splitOf('x', photo("a"), photo("b"));
  Rect M = frP(m, 0, 0, m.pw, m.ph, "");
  frDivSet(m, 0, 0, m.pw, m.ph, "", M.right() - 0.2 * M.w, 10, 1, false);
  EXPECT_NEAR(m.sides[0].frames[0].k, 0.2, kEps);

  // Every photo of the resized subtree is handed over with its new box.
  std::vector<std::pair<std::string, double>> protectedParts;
  frDivSet(m, 0, 0, m.pw, m.ph, "", M.right() - 0.7 * M.w, 10, 1, true,
           [&](Frame& part, double w, double) { protectedParts.push_back({part.id, w}); });
  // Stops the test here on a wrong count, as the checks below index both entries.
  ASSERT_EQ(protectedParts.size(), 2u);
  EXPECT_EQ(protectedParts[0].first, "a");
  EXPECT_NEAR(protectedParts[0].second, 0.7 * M.w, kEps);
  EXPECT_NEAR(protectedParts[1].second, 0.3 * M.w, kEps);
}

}  // namespace
}  // namespace qf::model
