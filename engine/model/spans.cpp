/*
 * Keeps one photo shown across two frames in step. Each half carries a Span with a shared key, the
 * planned crop and the crop last noted; the pairs are gathered anew from the frames on each call.
 * spanPlan computes the crops and placeSpan stores them. After an edit, syncSpans finds the half
 * that differs from its note and has followHalf carry the change over, so code that sets a crop on
 * purpose must renew the note. A SpanHalf points into the zine's frame lists and is valid only
 * while these are not resized.
 */
#include "engine/model/spans.h"

#include <algorithm>
#include <cmath>

#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/geometry.h"
#include "engine/model/reading_order.h"

namespace qf::model {

namespace {

// Plans computed again from the same document give the same numbers, but a
// manifest's round trip may leave the last digit off.
constexpr double kSame = 1e-9;

// Up to a size of 1 the tolerance is absolute, above that it grows with the value, as lengths in
// mm are larger than crop fractions.
bool near(double a, double b) { return std::fabs(a - b) <= kSame * std::max(1.0, std::fabs(a)); }

// The page's size as read and its frame's spacing (top, right, bottom, left), mm.
struct PageBox {
  double w = 0, h = 0;
  std::array<double, 4> sp{};
  bool turned = false;  // a quarter turn: the photo's cover scale reads the sizes exchanged
};

PageBox pageBox(const Zine& zine, const PageRef& at) {
  const Frame* f = pageFrame(zine, at);
  if (!f) throw Error(tx("No such page."));
  const Sheet& s = zine.sheets[static_cast<size_t>(at.sheet)];
  const Variant& v = sheetVariant(s);
  PageBox b;
  // An odd number of quarter turns exchanges the sides: a panel of 50 by 70 mm is read as 70 by
  // 50.
  b.turned = quarterTurns(panelTurn(s, at.side, at.panel)) % 2 == 1;
  double cw = s.pw / v.c, ch = s.ph / v.r;
  b.w = b.turned ? ch : cw;
  b.h = b.turned ? cw : ch;
  b.sp = pageSpacing(*f, s);
  return b;
}

std::array<double, 4> cropOf(const Frame& f) { return {f.x, f.y, f.z, f.r}; }

bool sameCrop(const std::array<double, 4>& a, const std::array<double, 4>& b) {
  for (size_t i = 0; i < 4; ++i)
    if (!near(a[i], b[i])) return false;
  return true;
}

bool planMatches(const Span& s, const SpanCrop& c) {
  return near(s.width, c.width) && near(s.height, c.height) && near(s.origin, c.x) && near(s.oy, c.y) &&
         near(s.scale, c.z);
}

void relink(Span& s, const SpanCrop& c) {
  s.width = c.width;
  s.height = c.height;
  s.origin = c.x;
  s.oy = c.y;
  s.scale = c.z;
}

}  // namespace

// Both frames must have a span. Offsets are fractions of a frame's own size, so a shift is scaled
// by the ratio of the sizes to cover the same distance: 0.1 on a half 100 mm wide becomes 0.2 on
// one of 50 mm. Zoom is carried as a factor of the planned scale, or copied when that scale is not
// positive.
void followHalf(const Frame& from, Frame& to) {
  const Span& a = *from.span;
  const Span& b = *to.span;
  to.x = b.origin + (from.x - a.origin) * a.width / b.width;
  to.y = b.oy + (from.y - a.oy) * a.height / b.height;
  to.z = a.scale > 0 ? from.z * b.scale / a.scale : from.z;
  to.r = from.r;
}

namespace {

// syncSpans takes a difference from this copy as an edit, so it is renewed after each change made
// here to a linked crop.
void note(Frame& f) { f.span->last = cropOf(f); }

// Left page first: by the link's index, or, for links without one, the
// larger planned offset (the left page's photo centre lies to its right).
void order(std::vector<SpanHalf>& pair) {
  const Span& a = *pair[0].frame->span;
  const Span& b = *pair[1].frame->span;
  bool swap = (a.index >= 0 && b.index >= 0 && a.index != b.index) ? a.index > b.index : b.origin > a.origin;
  if (swap) std::swap(pair[0], pair[1]);
}

// Visits the frames of the panels themselves, not the parts of split ones. The visitor may change
// a frame but must not add or remove any.
template <typename Visit>
void eachTopFrame(Zine& zine, Visit&& visit) {
  for (size_t z = 0; z < zine.sheets.size(); ++z) {
    Sheet& s = zine.sheets[z];
    for (size_t si = 0; si < s.sides.size(); ++si) {
      auto& frames = s.sides[si].frames;
      for (size_t i = 0; i < frames.size(); ++i)
        visit(PageRef{static_cast<int>(z), static_cast<int>(si), static_cast<int>(i)}, frames[i]);
    }
  }
}

// The pair holding this half, left page first; nothing when the half has no
// partner that counts.
std::optional<std::vector<SpanHalf>> pairOf(Zine& zine, const Frame& half) {
  if (!linked(half)) return std::nullopt;
  auto groups = spanGroups(zine);
  auto it = groups.find(half.span->key);
  // A key found on one frame, or on three after copying, makes no pair.
  if (it == groups.end() || it->second.size() != 2) return std::nullopt;
  order(it->second);
  return it->second;
}

// The page's number in reading order, 0 when it is not a page.
int pageNumber(const std::vector<Page>& pages, const PageRef& at) {
  for (const Page& p : pages)
    if (p.z == at.sheet && p.si == at.side && p.i == at.panel) return p.n;
  return 0;
}

}  // namespace

Frame* pageFrame(Zine& zine, const PageRef& at) {
  // Casting const away is allowed because the zine came in as non-const.
  return const_cast<Frame*>(pageFrame(static_cast<const Zine&>(zine), at));
}

// An index out of range gives null instead of an exception, and the callers test for that.
const Frame* pageFrame(const Zine& zine, const PageRef& at) {
  if (at.sheet < 0 || at.sheet >= static_cast<int>(zine.sheets.size())) return nullptr;
  const Sheet& s = zine.sheets[static_cast<size_t>(at.sheet)];
  if (at.side < 0 || at.side >= static_cast<int>(s.sides.size())) return nullptr;
  const auto& frames = s.sides[static_cast<size_t>(at.side)].frames;
  if (at.panel < 0 || at.panel >= static_cast<int>(frames.size())) return nullptr;
  return &frames[static_cast<size_t>(at.panel)];
}

// Lays the two pages side by side, centres the photo on the whole and scales it to cover both,
// then expresses that one placement as a crop for each frame. Throws when the photo's size is not
// positive or a page does not exist.
std::array<SpanCrop, 2> spanPlan(const Zine& zine, const std::array<PageRef, 2>& pages, double nw, double nh) {
  if (!(nw > 0) || !(nh > 0)) throw Error(tx("The photo is not loaded yet."));
  std::array<PageBox, 2> box{pageBox(zine, pages[0]), pageBox(zine, pages[1])};
  const double total = box[0].w + box[1].w;
  const double height = std::max(box[0].h, box[1].h);
  // For two 100 by 150 pages and a 200 by 200 photo this is max(1, 0.75) = 1. Without spacing each
  // frame's own cover scale is 0.75, so z becomes 1.33.
  const double scale = std::max(total / nw, height / nh);
  std::array<SpanCrop, 2> out;
  double pos = 0;
  for (size_t i = 0; i < 2; ++i) {
    const PageBox& b = box[i];
    const double top = b.sp[0], right = b.sp[1], bottom = b.sp[2], left = b.sp[3];
    SpanCrop& c = out[i];
    // Kept at 1 mm or more, since spacing can use up the page and the sizes are divisors below.
    c.width = std::max(1.0, b.w - left - right);
    c.height = std::max(1.0, b.h - top - bottom);
    const double base = b.turned ? std::max(c.height / nw, c.width / nh) : std::max(c.width / nw, c.height / nh);
    // Distance from the frame's middle to the photo's centre, in frame widths. Two 100 mm pages
    // with 10 mm of spacing on both sides give (100 - 10) / 80 - 0.5 = 0.625 on the left and
    // -0.625 on the right.
    c.x = (total / 2 - pos - left) / c.width - 0.5;
    // Pages of unequal height line up at their top edges: beside a page of 150, one of 100 without
    // spacing gets 75 / 100 - 0.5 = 0.25.
    c.y = (height / 2 - top) / c.height - 0.5;
    c.z = scale / base;
    // Adds the full page width, spacing included, so the strip of photo under the inner margins is
    // hidden rather than squeezed out.
    pos += b.w;
  }
  return out;
}

void placeSpan(Zine& zine, const std::array<PageRef, 2>& pages, const std::string& photo,
               const std::array<SpanCrop, 2>& plan, const std::string& key) {
  std::array<Frame*, 2> frames{pageFrame(zine, pages[0]), pageFrame(zine, pages[1])};
  // Both frames are checked before either is touched, so a failure leaves the zine as it was.
  if (!frames[0] || !frames[1] || frames[0] == frames[1]) throw Error(tx("No such page."));
  for (size_t i = 0; i < 2; ++i) {
    Frame& f = *frames[i];
    // The frame keeps its spacing and corners; everything about its old
    // photo or parts goes.
    Frame fresh;
    fresh.pd = f.pd;
    fresh.pp = f.pp;
    fresh.rc = f.rc;
    fresh.extra = f.extra;
    fresh.id = photo;
    fresh.x = plan[i].x;
    fresh.y = plan[i].y;
    fresh.z = plan[i].z;
    Span s;
    s.key = key;
    s.index = static_cast<int>(i);
    s.id = photo;
    relink(s, plan[i]);
    fresh.span = s;
    note(fresh);
    // The photo argument may refer to the first frame's own id, as in recoverSpans. This
    // assignment puts the same text back there, so the second round still reads the right id.
    f = std::move(fresh);
  }
}

// The span remembers the photo it was made for, so putting another photo in the frame or splitting
// it ends the link even while the span is still there.
bool linked(const Frame& frame) {
  return frame.span && !frame.split() && !frame.id.empty() && frame.span->id == frame.id;
}

std::map<std::string, std::vector<SpanHalf>> spanGroups(Zine& zine) {
  std::map<std::string, std::vector<SpanHalf>> out;
  eachTopFrame(zine, [&](const PageRef& at, Frame& f) {
    if (linked(f)) out[f.span->key].push_back({at, &f});
  });
  return out;
}

std::optional<SpanHalf> partnerOf(Zine& zine, const Frame& half) {
  auto pair = pairOf(zine, half);
  if (!pair) return std::nullopt;
  // Compares addresses, so the half passed in must be the frame inside the zine and not a copy.
  return (*pair)[0].frame == &half ? (*pair)[1] : (*pair)[0];
}

// Returns the indices of the sheets on which a pair was updated. Pairs with neither an edit nor a
// new plan are left alone.
std::set<int> syncSpans(Zine& zine, const SizeOf& sizeOf) {
  std::set<int> changed;
  for (auto& [key, pair] : spanGroups(zine)) {
    if (pair.size() != 2) continue;
    order(pair);
    Frame* edited = nullptr;
    // If both halves differ from their notes, the left one wins and the other's change is
    // overwritten.
    for (SpanHalf& h : pair)
      if (!edited && !sameCrop(cropOf(*h.frame), h.frame->span->last)) edited = h.frame;
    bool replanned = false;
    // Without a size the plan cannot be checked, but an edit is still carried over using the
    // stored one.
    std::optional<NaturalSize> n = sizeOf ? sizeOf(pair[0].frame->id) : std::nullopt;
    if (n && n->w > 0 && n->h > 0) {
      auto plan = spanPlan(zine, {pair[0].at, pair[1].at}, n->w, n->h);
      if (!planMatches(*pair[0].frame->span, plan[0]) || !planMatches(*pair[1].frame->span, plan[1])) {
        replanned = true;
        Frame& lead = edited ? *edited : *pair[0].frame;
        // A copy, because relink overwrites the span in the loop below.
        const Span old = *lead.span;
        for (size_t i = 0; i < 2; ++i) {
          relink(*pair[i].frame->span, plan[i]);
          pair[i].frame->span->index = static_cast<int>(i);
        }
        const Span& now = *lead.span;
        // The user's shift from the plan is kept: with the planned offset going from 0.5 to 0.625,
        // a crop at 0.6 moves to 0.725. Zoom keeps its ratio instead, so 1.5 on a scale of 1
        // becomes 3 on a scale of 2.
        lead.x = now.origin + (lead.x - old.origin);
        lead.y = now.oy + (lead.y - old.oy);
        if (old.scale > 0) lead.z = lead.z * now.scale / old.scale;
        edited = &lead;
      }
    }
    // Past this point edited is set, since a new plan sets it too.
    if (!edited && !replanned) continue;
    Frame& other = edited == pair[0].frame ? *pair[1].frame : *pair[0].frame;
    followHalf(*edited, other);
    for (SpanHalf& h : pair) {
      note(*h.frame);
      changed.insert(h.at.sheet);
    }
  }
  return changed;
}

// Goes back to the plan stored in the spans, so the photo's size is not needed. False when the
// half has no partner.
bool resetSpanCrop(Zine& zine, Frame& half) {
  auto pair = pairOf(zine, half);
  if (!pair) return false;
  for (SpanHalf& h : *pair) {
    Frame& f = *h.frame;
    f.x = f.span->origin;
    f.y = f.span->oy;
    f.z = f.span->scale;
    f.r = 0;
    note(f);
  }
  return true;
}

bool spanNeighbours(const Zine& zine, const PageRef& a, const PageRef& b) {
  std::vector<Page> pages = zinePages(zine);
  int na = pageNumber(pages, a), nb = pageNumber(pages, b);
  // Consecutive numbers are enough, even when the pages lie on different sides or sheets.
  if (na > 0 && nb > 0 && std::abs(na - nb) == 1) return true;
  if (a.sheet != b.sheet || a.side != b.side) return false;
  const Sheet& s = zine.sheets[static_cast<size_t>(a.sheet)];
  const Variant& v = sheetVariant(s);
  const int t = quarterTurns(panelTurn(s, a.side, a.panel));
  // Panels that are turned differently cannot show one upright photo across their join.
  if (t != quarterTurns(panelTurn(s, b.side, b.panel))) return false;
  const int dc = panelColumn(v, b.panel) - panelColumn(v, a.panel);
  const int dr = panelRow(v, b.panel) - panelRow(v, a.panel);
  // Side by side across the pages' reading direction.
  return t % 2 == 0 ? (dr == 0 && std::abs(dc) == 1) : (dc == 0 && std::abs(dr) == 1);
}

std::vector<std::array<int, 2>> unlinkStrays(Zine& zine) {
  std::vector<std::array<int, 2>> out;
  std::vector<Page> pages = zinePages(zine);
  for (auto& [key, pair] : spanGroups(zine)) {
    // Groups that are not pairs keep their spans; only a complete pair whose pages are no longer
    // neighbours is unlinked.
    if (pair.size() != 2 || spanNeighbours(zine, pair[0].at, pair[1].at)) continue;
    int a = pageNumber(pages, pair[0].at), b = pageNumber(pages, pair[1].at);
    out.push_back({std::min(a, b), std::max(a, b)});
    for (SpanHalf& h : pair) h.frame->span.reset();
  }
  // The groups come in key order, so the page numbers are sorted for the caller.
  std::sort(out.begin(), out.end());
  return out;
}

// A look counts only while the frame still holds the photo it was made for. The pointer leads into
// the frame and ends with its look.
const Look* photoLook(const Frame& frame) {
  return frame.look && !frame.id.empty() && frame.look->id == frame.id ? &frame.look->fx : nullptr;
}

// The other half of a linked photo gets the same look, so both pages match; a null look removes it
// from both.
void setPhotoLook(Zine& zine, Frame& part, const Look& fx) {
  std::vector<Frame*> parts{&part};
  if (auto other = partnerOf(zine, part)) parts.push_back(other->frame);
  for (Frame* p : parts) {
    if (fx.is_null())
      p->look.reset();
    else
      p->look = FrameLook{p->id, fx};
  }
}

}  // namespace qf::model
