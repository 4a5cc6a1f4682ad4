#include "engine/model/spans.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/model/pour.h"
#include "engine/model/split_frames.h"

namespace qf::model {
namespace {

constexpr double kMm = 1e-9;
constexpr double kNw = 4000, kNh = 3000;

// An eight-page mini on landscape A4 with 4 mm spacing. Its top row prints
// upside down: panels 3 and 2 are pages 2 and 3, page 2 on the sheet's right.
Zine mini() {
  Zine z;
  z.sheets.push_back(blankSheet("t", "mini8", 0, "A4", 'l', 4, 0));
  for (const char* id : {"p1", "p2"}) {
    Photo p;
    p.id = id;
    z.bank.push_back(p);
  }
  return z;
}

const std::array<PageRef, 2> kPages23{PageRef{0, 0, 3}, PageRef{0, 0, 2}};

SizeOf sizes() {
  return [](const std::string&) { return std::optional<NaturalSize>(NaturalSize{kNw, kNh}); };
}

Zine spread() {
  Zine z = mini();
  placeSpan(z, kPages23, "p1", spanPlan(z, kPages23, kNw, kNh), "ik1");
  return z;
}

Frame& half(Zine& z, int i) { return *pageFrame(z, kPages23[static_cast<size_t>(i)]); }

// Where each half puts the photo on the spread laid flat: its centre in mm
// from the spread's left edge and top, and its scale in mm per photo pixel.
struct OnSpread {
  double cx, cy, mmPerPx;
};
OnSpread onSpread(const Zine& z, int i) {
  const Frame& f = *pageFrame(z, kPages23[static_cast<size_t>(i)]);
  const Sheet& s = z.sheets[0];
  const double pageW = s.pw / 4, pageH = s.ph / 2;
  const std::array<double, 4> sp = pageSpacing(f, s);
  const double fw = pageW - sp[1] - sp[3], fh = pageH - sp[0] - sp[2];
  const double base = std::max(fw / kNw, fh / kNh);
  return {i * pageW + sp[3] + fw / 2 + f.x * fw, sp[0] + fh / 2 + f.y * fh, base * f.z};
}

void expectOnePhoto(const Zine& z) {
  OnSpread a = onSpread(z, 0), b = onSpread(z, 1);
  EXPECT_NEAR(a.cx, b.cx, kMm);
  EXPECT_NEAR(a.cy, b.cy, kMm);
  EXPECT_NEAR(a.mmPerPx, b.mmPerPx, kMm);
  EXPECT_DOUBLE_EQ(pageFrame(z, kPages23[0])->r, pageFrame(z, kPages23[1])->r);
}

TEST(Spans, ADropCentresOnePhotoOnTheSpread) {
  Zine z = spread();
  expectOnePhoto(z);
  EXPECT_NEAR(onSpread(z, 0).cx, z.sheets[0].pw / 4, kMm);  // the centre lies on the join
  // It covers the whole spread: 148.5 × 105 mm takes a 4:3 photo at its width.
  EXPECT_NEAR(onSpread(z, 0).mmPerPx, 148.5 / kNw, kMm);
  for (int i = 0; i < 2; ++i) {
    const Frame& f = half(z, i);
    ASSERT_TRUE(f.span);
    EXPECT_EQ(f.span->key, "ik1");
    EXPECT_EQ(f.span->index, i);
    EXPECT_EQ(f.span->id, "p1");
    EXPECT_NEAR(f.span->width, 297.0 / 4 - 8, kMm);
  }
  EXPECT_EQ(spanGroups(z).at("ik1").size(), 2u);
}

TEST(Spans, EitherHalfMovedZoomedOrTurnedMovesBoth) {
  struct Edit {
    int half;
    double dx, dy, zoom, turn;
  };
  for (const Edit& e : {Edit{0, 0.1, 0, 1, 0}, Edit{1, -0.2, 0.05, 1, 0}, Edit{0, 0, 0, 1.6, 0},
                        Edit{1, 0, 0, 0.7, 0}, Edit{0, 0, 0, 1, 30}, Edit{1, 0.05, -0.1, 1.3, -45}}) {
    SCOPED_TRACE(::testing::Message() << "half " << e.half << " dx " << e.dx << " zoom " << e.zoom);
    Zine z = spread();
    Frame& moved = half(z, e.half);
    Frame& other = half(z, 1 - e.half);
    const double otherX = other.x;
    moved.x += e.dx;
    moved.y += e.dy;
    moved.z *= e.zoom;
    moved.r = e.turn;
    EXPECT_EQ(syncSpans(z, sizes()), std::set<int>{0});
    expectOnePhoto(z);
    // The same distance on paper on both pages.
    EXPECT_NEAR((other.x - otherX) * other.span->width, e.dx * moved.span->width, kMm);
    // In step: nothing more to do until the next edit.
    EXPECT_TRUE(syncSpans(z, sizes()).empty());
  }
}

TEST(Spans, ASpacingChangePlansBothAgainAndKeepsTheOffset) {
  Zine z = spread();
  half(z, 0).x += 0.1;
  half(z, 0).z *= 1.2;
  syncSpans(z, sizes());
  const double offset = half(z, 0).x - half(z, 0).span->origin;
  const double zoom = half(z, 0).z / half(z, 0).span->scale;
  const double oldWidth = half(z, 1).span->width;
  half(z, 1).pd = 10;
  EXPECT_FALSE(syncSpans(z, sizes()).empty());
  EXPECT_NEAR(half(z, 1).span->width, oldWidth - 12, kMm);
  EXPECT_NEAR(half(z, 0).x - half(z, 0).span->origin, offset, kMm);
  EXPECT_NEAR(half(z, 0).z / half(z, 0).span->scale, zoom, kMm);
  expectOnePhoto(z);
}

TEST(Spans, SplittingOrAnotherPhotoEndsTheLink) {
  struct Case {
    const char* what;
    std::function<void(Frame&)> change;
  };
  for (const Case& c : {Case{"split", [](Frame& f) { frSplit(f, "", 'r', ""); }},
                        Case{"another photo", [](Frame& f) { f.id = "p2"; }},
                        Case{"emptied", [](Frame& f) { frClear(f); }}}) {
    SCOPED_TRACE(c.what);
    Zine z = spread();
    c.change(half(z, 0));
    const Frame kept = half(z, 1);
    syncSpans(z, sizes());
    EXPECT_EQ(half(z, 1), kept);
    // Alone now: moving it leaves the other page be.
    half(z, 1).x += 0.2;
    const Frame first = half(z, 0);
    syncSpans(z, sizes());
    EXPECT_EQ(half(z, 0), first);
    EXPECT_FALSE(partnerOf(z, half(z, 1)));
  }
}

TEST(Spans, ResetAndLookGoToBothHalves) {
  Zine z = spread();
  half(z, 1).x += 0.3;
  half(z, 1).r = 20;
  syncSpans(z, sizes());
  ASSERT_TRUE(resetSpanCrop(z, half(z, 0)));
  for (int i = 0; i < 2; ++i) {
    const Frame& f = half(z, i);
    EXPECT_DOUBLE_EQ(f.x, f.span->origin);
    EXPECT_DOUBLE_EQ(f.z, f.span->scale);
    EXPECT_DOUBLE_EQ(f.r, 0);
  }
  const Look grain = {{"on", true}, {"st", nlohmann::json::array()}};
  setPhotoLook(z, half(z, 1), grain);
  ASSERT_NE(photoLook(half(z, 0)), nullptr);
  EXPECT_EQ(*photoLook(half(z, 0)), grain);
  setPhotoLook(z, half(z, 0), nullptr);
  EXPECT_EQ(photoLook(half(z, 1)), nullptr);
}

TEST(Spans, PagesThatNoLongerMeetLetGo) {
  Zine z = mini();
  // Pages 8 and 1 meet on the sheet's bottom row but are far apart in reading order.
  const std::array<PageRef, 2> eightOne{PageRef{0, 0, 6}, PageRef{0, 0, 7}};
  placeSpan(z, eightOne, "p2", spanPlan(z, eightOne, kNw, kNh), "ik2");
  placeSpan(z, kPages23, "p1", spanPlan(z, kPages23, kNw, kNh), "ik1");
  EXPECT_TRUE(unlinkStrays(z).empty());
  reflowPages(z, "accordion", 0, 'l', Spine{});
  // Pages 2–3 still follow each other; 8 and 1 now lie on different sheets.
  EXPECT_EQ(unlinkStrays(z), (std::vector<std::array<int, 2>>{{1, 8}}));
  auto groups = spanGroups(z);
  EXPECT_EQ(groups.count("ik2"), 0u);
  EXPECT_EQ(groups.at("ik1").size(), 2u);
}

}  // namespace
}  // namespace qf::model
