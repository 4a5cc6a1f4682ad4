/*
 * Decides which preview sides need drawing by comparing text signatures. A plan computes one
 * signature per side from the zine and the settings, and marks the sides whose cached signature
 * differs. The caller draws those and passes the pictures to keep, which stores a picture only if
 * its signature still matches the plan. The cached pages can be borrowed once complete finds the
 * sides, thumbnail and cover all current.
 */
#include "engine/output/zine_previews.h"

#include <cmath>

#include "engine/draw/side_drawing.h"
#include "engine/error.h"
#include "engine/model/folds.h"
#include "engine/model/manifest.h"
#include "engine/model/reading_order.h"
#include "engine/model/sig.h"
#include "engine/output/export_settings.h"

namespace qf::output {

using nlohmann::json;

namespace {

json cellLayout(const model::Side& s) {
  json cells = json::array();
  for (const model::Cell& c : s.cells) cells.push_back({c.label, c.turn});
  json cuts = json::array();
  for (const model::Cut& c : s.cuts) cuts.push_back({c.x1, c.y1, c.x2, c.y2});
  return {{"cells", cells}, {"cuts", cuts}};
}

// Any value other than "off" or "own" follows the zine's look, so changing that look alters the
// signatures of the following sheets only.
json lookInForce(const model::Zine& zine, const model::Sheet& sheet) {
  if (sheet.fxs == "off") return nullptr;
  if (sheet.fxs == "own") return sheet.fx;
  return zine.fx;
}

}  // namespace

std::string sideSignature(const model::Zine& zine, int sheet, int side, const json& settings) {
  const model::Sheet& s = zine.sheets.at(static_cast<std::size_t>(sheet));
  json own = model::sheetJson(s);
  // Left in, the sides would make an edit to one side change the signature of the sheet's other
  // sides too.
  own.erase("sides");
  const ExportSettings es = exportSettings(settings);
  json sig = {{"sheet", std::move(own)},
              {"cells", cellLayout(model::sheetVariant(s).s.at(static_cast<std::size_t>(side)))},
              {"side", model::sideJson(s.sides.at(static_cast<std::size_t>(side)))},
              {"look", lookInForce(zine, s)},
              {"guides", {es.gO, es.gC, es.gF, es.gk}}};
  // The replace handler substitutes invalid UTF-8, where the default handler would throw and stop
  // the plan.
  return model::canonical(sig).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string sideKey(int sheet, int side) { return std::to_string(sheet) + "|" + std::to_string(side); }

CoverPanel coverPanel(const model::Zine& zine) {
  std::optional<model::Page> best;
  for (const model::Page& p : model::zinePages(zine))
    if (p.z == 0 && (!best || p.r < best->r)) best = p;
  // With no page on the first sheet, this falls back to side 0, panel 0.
  if (!best) return {};
  return {best->si, best->i};
}

int PreviewPlan::toDraw() const {
  int n = 0;
  for (const SidePlan& s : sides) n += s.draw ? 1 : 0;
  return n;
}

PreviewPlan ZinePreviews::plan(const model::Zine& zine, const json& settings) const {
  PreviewPlan plan;
  for (std::size_t z = 0; z < zine.sheets.size(); ++z) {
    const model::Sheet& sheet = zine.sheets[z];
    // One size serves all sides of a sheet. A4 landscape is 297 mm wide, and 297 / 25.4 * 144 =
    // 1683.8, which comes out as 1684 pixels.
    const draw::SideSurface size = draw::renderSize(sheet, zinePreviewDpi);
    for (std::size_t si = 0; si < sheet.sides.size(); ++si) {
      SidePlan p;
      p.sheet = static_cast<int>(z);
      p.side = static_cast<int>(si);
      p.key = sideKey(p.sheet, p.side);
      p.sig = sideSignature(zine, p.sheet, p.side, settings);
      p.w = size.w;
      p.h = size.h;
      p.pageW = mmToPt(sheet.pw);
      p.pageH = mmToPt(sheet.ph);
      auto it = sides_.find(p.key);
      p.draw = it == sides_.end() || it->second.sig != p.sig;
      // The cover depends on every side of the first sheet, and on no other sheet.
      if (z == 0) plan.coverSig += p.sig + "\n";
      plan.sides.push_back(std::move(p));
    }
  }
  if (!plan.sides.empty() && thumbnailSig_ != plan.sides[0].sig) {
    plan.thumbnail = true;
    plan.sides[0].draw = true;
  }
  // coverSig_ holds no value until a cover is kept, and an empty optional differs from any string,
  // so the first plan asks for a cover.
  if (coverSig_ != plan.coverSig) plan.cover = coverPanel(zine);
  return plan;
}

void ZinePreviews::keep(const PreviewPlan& plan, DrawnPreviews drawn) {
  std::map<std::string, Entry> next;
  for (const SidePlan& s : plan.sides) {
    auto fresh = drawn.sides.find(s.key);
    if (fresh != drawn.sides.end() && fresh->second.sig == s.sig) {
      next[s.key] = {s.sig, std::move(fresh->second.page)};
      continue;
    }
    auto old = sides_.find(s.key);
    // The old entry keeps its old signature, so an outdated page still counts as not current and
    // is planned again.
    if (old != sides_.end()) next[s.key] = std::move(old->second);
  }
  sides_ = std::move(next);
  // An empty url is accepted too, so a thumbnail that could not be made is not tried again until
  // the first side changes.
  if (drawn.thumbnail && !plan.sides.empty() && drawn.thumbnail->sig == plan.sides[0].sig) {
    thumbnail_ = std::move(drawn.thumbnail->url);
    thumbnailSig_ = plan.sides[0].sig;
  }
  // A cover that failed to draw stays empty until the first sheet changes.
  if (drawn.cover && drawn.cover->sig == plan.coverSig) {
    cover_ = std::move(drawn.cover->url);
    coverSig_ = plan.coverSig;
  }
}

bool ZinePreviews::complete(const PreviewPlan& plan) const {
  for (const SidePlan& s : plan.sides) {
    auto it = sides_.find(s.key);
    if (it == sides_.end() || it->second.sig != s.sig) return false;
  }
  return (plan.sides.empty() || thumbnailSig_ == plan.sides[0].sig) && coverSig_ == plan.coverSig;
}

std::vector<PageView> ZinePreviews::pages(const PreviewPlan& plan) const {
  if (!complete(plan)) throw Error("the preview pages are not all drawn");
  std::vector<PageView> out;
  out.reserve(plan.sides.size());
  for (const SidePlan& s : plan.sides) {
    // The views refer to pictures held in sides_, which the next keep replaces, so use them before
    // then.
    const PageImage& p = sides_.at(s.key).page;
    out.push_back({p.jpeg, p.w, p.h, p.pageW, p.pageH});
  }
  return out;
}

}  // namespace qf::output
