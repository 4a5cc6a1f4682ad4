// "Split one image across covers": where the window starts, what it shows
// for the settings it holds, and Apply and Clear, one undo step each.
#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/error.h"
#include "engine/i18n/tx.h"
#include "engine/model/cover_split.h"
#include "engine/model/geometry.h"
#include "engine/model/split_frames.h"

namespace qf::api {

using nlohmann::json;
using model::CoverSplit;

namespace {

// Below this the photo is drawn from too few pixels to look sharp in print.
constexpr double lowDpi = 150;

json splitJson(const CoverSplit& s) {
  return {{"C", s.C}, {"R", s.R}, {"id", s.id}, {"b", s.b}, {"rd", s.rd},
          {"zm", s.zm}, {"ox", s.ox}, {"oy", s.oy}, {"rt", s.rt}};
}

double numberOr(const json& j, const char* key, double fallback) {
  const json& v = member(j, key);
  return v.is_number() ? v.get<double>() : fallback;
}

CoverSplit splitOf(const json& j) {
  if (!j.is_object()) throw Error(tx("Argument {0} must be an object.", {"split"}));
  CoverSplit s;
  s.C = static_cast<int>(std::lround(std::clamp(numberOr(j, "C", s.C), 1.0, double(model::kMostCoverCells))));
  s.R = static_cast<int>(std::lround(std::clamp(numberOr(j, "R", s.R), 1.0, double(model::kMostCoverCells))));
  const json& id = member(j, "id");
  if (id.is_string()) s.id = id.get<std::string>();
  s.b = numberOr(j, "b", s.b);
  s.rd = numberOr(j, "rd", s.rd);
  s.zm = numberOr(j, "zm", s.zm);
  s.ox = numberOr(j, "ox", s.ox);
  s.oy = numberOr(j, "oy", s.oy);
  s.rt = numberOr(j, "rt", s.rt);
  return model::clampedSplit(s);
}

// The current sheet's front cover, else the window's refusal.
model::FrontCover frontOrRefuse(const model::Sheet& sheet) {
  auto front = model::frontCover(sheet);
  if (!front) throw Error(tx("This fold has no Front cover panel."));
  return *front;
}

// The photo's natural size as the page told it; refused for a photo not in
// Pictures or not yet decoded, since the slices would be wrong without it.
editor::gestures::Size photoSize(const Engine::State& st, const std::string& id) {
  if (id.empty() || model::findPhoto(st.editor.cur(), id) < 0) throw Error(tx("No such photo."));
  auto it = st.editor.work.photoSizes.find(id);
  if (it == st.editor.work.photoSizes.end() || !(it->second.w > 0) || !(it->second.h > 0))
    throw Error(tx("The photo is still loading."));
  return it->second;
}

std::string plural(int n) { return n == 1 ? "" : "s"; }

// The photo the window starts with: the selected part's, else the first
// frame's of the side shown, when in Pictures; else the first of Pictures.
std::string startingPhoto(const Engine::State& st) {
  const model::Zine& z = st.editor.cur();
  const model::SheetSide& side = st.editor.curSide();
  const auto& sel = st.editor.work.sel;
  const model::Frame* part = nullptr;
  if (sel.isPart() && sel.panel < int(side.frames.size()))
    part = model::frAt(side.frames[size_t(sel.panel)], sel.path);
  else if (!side.frames.empty()) {
    auto leaves = model::frLeaves(side.frames[0]);
    for (const model::Leaf& leaf : leaves)
      if (!leaf.part->id.empty()) {
        part = leaf.part;
        break;
      }
  }
  if (part && model::findPhoto(z, part->id) >= 0) return part->id;
  return z.bank.front().id;
}

// {remembered: split|null}: {split} to start the window with, or {refusal}.
json startView(const json& a, const Engine::State& st) {
  const model::Zine& z = st.editor.cur();
  const model::Sheet& sheet = st.editor.curSheet();
  auto front = model::frontCover(sheet);
  if (!front) return {{"refusal", tx("This fold has no Front cover panel.")}};
  if (z.bank.empty()) return {{"refusal", tx("Add the image to Pictures first.")}};
  const json& remembered = member(a, "remembered");
  CoverSplit s;
  if (remembered.is_object()) {
    s = splitOf(remembered);
  } else {
    const model::Frame& cover = sheet.sides[size_t(front->side)].frames[size_t(front->panel)];
    s.b = cover.pp ? (*cover.pp)[0] : model::frameGap(cover, sheet);
    s.rd = model::frameCornerMm(cover, sheet);
    s = model::clampedSplit(s);
  }
  if (model::findPhoto(z, s.id) < 0) s.id = startingPhoto(st);
  return {{"split", splitJson(s)}};
}

// {split}: what the window shows for these settings.
json planView(const json& a, const Engine::State& st) {
  const model::Zine& z = st.editor.cur();
  const CoverSplit s = splitOf(arg(a, "split"));
  const model::Sheet& sheet = st.editor.curSheet();
  model::CoverBox box = model::coverBox(sheet, frontOrRefuse(sheet));
  box.spacing = {s.b, s.b, s.b, s.b};
  const editor::gestures::Size n = photoSize(st, s.id);
  const model::CoverGrid g = model::coverGrid(box, s.C, s.R, n.w, n.h, s.zm);
  const int needed = s.C * s.R, have = model::frontCovers(z);
  std::string info = tx("{0} covers needed. This zine has {1} sheet{2} with a Front cover",
                        {std::to_string(needed), std::to_string(have), plural(have)});
  if (have < needed)
    info += tx("; Apply adds {0} new sheet{1}", {std::to_string(needed - have), plural(needed - have)});
  else if (have > needed)
    info += tx("; the first {0} are used", {std::to_string(needed)});
  info += ".";
  const bool low = g.dpi < lowDpi;
  std::string dpi = std::to_string(std::lround(g.dpi)) + " " + tx("dpi");
  if (low) dpi += " " + tx("(low, may look soft)");
  json covers = json::array();
  for (size_t i = 0; i < z.sheets.size() && int(covers.size()) < needed; ++i)
    if (auto f = model::frontCover(z.sheets[i])) covers.push_back({{"sheet", i}, {"side", f->side}, {"panel", f->panel}});
  return {{"RW", box.RW},
          {"RH", box.RH},
          {"MW", g.MW},
          {"MH", g.MH},
          {"nw", n.w},
          {"nh", n.h},
          {"fit", model::fitZoom(g, n.w, n.h, s.rt)},
          {"info", info},
          {"size", tx("Whole image: {0} × {1} mm. Your photo prints at about",
                      {std::to_string(std::lround(g.MW)), std::to_string(std::lround(g.MH))})},
          {"dpi", dpi},
          {"low", low},
          {"covers", covers},
          {"marked", model::markedCovers(z)}};
}

void applyAction(Act& c) {
  model::Zine& z = c.st.editor.cur();
  const CoverSplit s = splitOf(arg(c.a, "split"));
  frontOrRefuse(c.st.editor.curSheet());
  const editor::gestures::Size n = photoSize(c.st, s.id);
  c.st.editor.checkpoint();
  const int added = model::applyCoverSplit(z, s, n.w, n.h);
  // The current side's frames may have lost their splits.
  c.st.editor.work.reset();
  c.st.editor.checkpoint("split across covers");
  c.answer["added"] = added;
  c.answer["toast"] = tx("Split across {0} covers.", {std::to_string(s.C * s.R)});
  c.answer["redraw"] = true;
  c.answer["pictures"] = true;
}

// {confirmed?}: asks first, and says so when no cover carries a piece.
void clearAction(Act& c) {
  model::Zine& z = c.st.editor.cur();
  const int n = model::markedCovers(z);
  c.answer["done"] = false;
  if (n == 0) {
    c.answer["toast"] = tx("No covers to clear.");
    return;
  }
  if (!flagArgOr(c.a, "confirmed", false)) {
    c.answer["ask"] = {{"title", tx("Remove the split image from {0} cover{1}?", {std::to_string(n), plural(n)})},
                       {"button", tx("Remove")}};
    return;
  }
  c.st.editor.checkpoint();
  model::clearCoverSplit(z);
  c.st.editor.work.reset();
  c.st.editor.checkpoint("clear covers");
  c.answer["done"] = true;
  c.answer["redraw"] = true;
  c.answer["pictures"] = true;
}

}  // namespace

void registerCoverActions(Actions& actions, Views& views) {
  views["covers.start"] = startView;
  views["covers.plan"] = planView;
  actions["covers.apply"] = applyAction;
  actions["covers.clear"] = clearAction;
}

}  // namespace qf::api
