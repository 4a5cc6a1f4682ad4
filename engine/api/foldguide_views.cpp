// The fold guide's views: a fold variant's steps and folded zine, and where
// its panels are at a moment of the animation, computed from the arguments
// alone so that the page may ask for any fold, open or not; and what the
// guide of a sheet of the open zine wears.
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/api/args.h"
#include "engine/api/engine_state.h"
#include "engine/draw/side_drawing.h"
#include "engine/error.h"
#include "engine/foldguide/fold_guide.h"
#include "engine/foldguide/sheet_faces.h"
#include "engine/i18n/tx.h"
#include "engine/model/instructions.h"
#include "engine/output/export_settings.h"
#include "engine/output/export_side.h"

namespace qf::api {

using nlohmann::json;

namespace {

// The page asks for the same guide at every frame of its animation; keeping
// the last one built leaves a frame only its pose to work out (half the
// engine's time for a frame, measured in the page).
struct Built {
  foldguide::GuideParams params;
  std::optional<foldguide::FoldMotion> motion;
  std::optional<foldguide::FlipThrough> flip;
};

const Built& built(const json& args) {
  static std::unique_ptr<Built> last;
  foldguide::GuideParams p = foldguide::guideParams(args);
  if (!last || !(last->params == p)) {
    auto b = std::make_unique<Built>();
    b->params = p;
    b->motion = foldguide::guideMotion(p);
    if (b->motion) b->flip.emplace(foldguide::guideFlip(*b->motion));
    last = std::move(b);
  }
  return *last;
}

json partJson(const std::optional<foldguide::SidePart>& p) {
  if (!p) return nullptr;
  return {{"side", p->side}, {"x", p->x}, {"y", p->y}, {"w", p->w}, {"h", p->h}};
}

// Fit to printer that shrinks the sheet leaves a white border to trim first;
// the guide shows the sheet as printed before it folds, at most 110 pixels
// per inch and twice the guide's width.
json sheetGuide(const json& args, const Engine::State& st) {
  const model::Zine& z = st.editor.cur();
  long si = indexArg(args, "sheet");
  if (si < 0 || si >= static_cast<long>(z.sheets.size())) throw Error(tx("No such sheet."));
  const model::Sheet& sheet = z.sheets[static_cast<size_t>(si)];
  foldguide::SheetFaces f = foldguide::sheetFaces(sheet);
  json faces = json::array();
  for (const auto& pair : f.faces) faces.push_back({partJson(pair[0]), partJson(pair[1])});
  output::ExportSettings es = output::exportSettings(st.settings);
  auto box = output::exportTrim(es, sheet);
  draw::SideSurface size = draw::renderSize(sheet, f.dpi);
  json guide = {{"fold", f.params.fold},
                {"vi", f.params.vi},
                {"aspect", f.params.aspect},
                {"pw", f.params.paperWidthMm},
                {"spine", f.params.spineMm}};
  if (sheet.spine) guide["spineColour"] = sheet.spine->col;
  return {{"guide", guide},
          {"sides", f.sides},
          {"dpi", f.dpi},
          {"w", size.w},
          {"h", size.h},
          {"faces", faces},
          {"trim", box && box->s < 1},
          {"ratio", sheet.ph / sheet.pw},
          {"printedSides", sheet.sides.size()},
          {"instructions", model::instructions(model::sheetVariant(sheet), sheet.o)}};
}

}  // namespace

void registerFoldGuideViews(Actions&, Views& views) {
  views["foldGuide"] = [](const json& args, const Engine::State&) -> json {
    const Built& b = built(args);
    return b.motion ? foldguide::guideJson(*b.motion) : json(nullptr);
  };
  views["foldGuide.frame"] = [](const json& args, const Engine::State&) -> json {
    const Built& b = built(args);
    if (!b.motion) return nullptr;
    auto flip = args.find("flip");
    if (flip != args.end() && flip->is_number()) return foldguide::flipFrame(*b.motion, *b.flip, flip->get<double>());
    auto t = args.find("t");
    return foldguide::guideFrame(*b.motion, t != args.end() && t->is_number() ? t->get<double>() : 0);
  };
  views["foldGuide.marks"] = [](const json& args, const Engine::State&) -> json {
    const Built& b = built(args);
    if (!b.motion) return nullptr;
    auto t = args.find("t");
    return foldguide::guideMarks(*b.motion, t != args.end() && t->is_number() ? t->get<double>() : 0);
  };
  views["foldGuide.sheet"] = sheetGuide;
}

}  // namespace qf::api
