#include "engine/output/export_guides.h"

#include <gtest/gtest.h>

#include "engine/draw/draw_list.h"
#include "engine/output/export_settings.h"

namespace qf::output {
namespace {

using nlohmann::json;

// A stroke as "colour width [dash] x,y x,y …".
std::vector<std::string> strokes(const draw::DrawList& list) {
  std::vector<std::string> out;
  for (const draw::DrawOp& op : list.ops()) {
    if (op.kind != draw::DrawOp::Kind::Stroke) {
      out.push_back("other");
      continue;
    }
    std::string s = op.stroke.color.hex() + " " + draw::formatNumber(op.stroke.width);
    for (double d : op.stroke.dash) s += " d" + draw::formatNumber(d);
    const auto& pts = op.path.points();
    for (size_t i = 0; i + 1 < pts.size(); i += 2)
      s += " " + draw::formatNumber(pts[i]) + "," + draw::formatNumber(pts[i + 1]);
    out.push_back(s);
  }
  return out;
}

TEST(ExportGuides, OrderWidthsAndGreys) {
  const model::Variant& mini = model::findFold("mini8")->v[0];  // 4 × 2, one cut across the middle
  const model::Rect area{10, 20, 400, 200};
  const double k = 2;
  const char* outline = " 10.12,20.12 409.88,20.12 409.88,219.88 10.12,219.88";
  const char* box = " 10,20 410,20 410,220 10,220";
  struct Case {
    json settings;
    double rasterW, rasterH;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      // Defaults: cut lines and outline, no fold lines.
      {json::object(), 420, 240, {"#a6a6a6 0.3 110,120 310,120", std::string("#b8b8b8 0.24") + outline}},
      {{{"gF", true}, {"gk", 0.5}},
       420,
       240,
       {"#9f9f9f 0.24 d1.2 d1.8 110,20 110,220", "#9f9f9f 0.24 d1.2 d1.8 210,20 210,220",
        "#9f9f9f 0.24 d1.2 d1.8 310,20 310,220", "#9f9f9f 0.24 d1.2 d1.8 10,120 410,120",
        "#808080 0.3 110,120 310,120", std::string("#999999 0.24") + outline}},
      // Darkness 1 saturates the cut lines at black.
      {{{"gF", true}, {"gk", 1}, {"gC", true}},
       420,
       240,
       {"#404040 0.24 d1.2 d1.8 110,20 110,220", "#404040 0.24 d1.2 d1.8 210,20 210,220",
        "#404040 0.24 d1.2 d1.8 310,20 310,220", "#404040 0.24 d1.2 d1.8 10,120 410,120",
        "#000000 0.3 110,120 310,120", std::string("#333333 0.24") + outline}},
      // Fold lines want exactly true; the others are off with false or 0.
      {{{"gF", 1}, {"gC", 0}, {"gO", false}}, 420, 240, {}},
      // Fitted: the trim line, whatever the outline switch says.
      {{{"mgOn", true}, {"gO", false}, {"gC", false}},
       420,
       240,
       {std::string("#ffffff 0.72") + box, std::string("#444444 0.28") + box}},
      // Fit on but the side fills the raster (margins too big): the ordinary outline.
      {{{"mgOn", true}, {"gC", false}}, 400.3, 200.4, {std::string("#b8b8b8 0.24") + outline}},
  };
  for (const Case& c : cases) {
    draw::DrawList list;
    expGuides(list, mini, 0, area, k, exportSettings(c.settings), c.rasterW, c.rasterH);
    EXPECT_EQ(strokes(list), c.expected) << c.settings.dump();
  }
}

TEST(ExportSettings, GreyFollowsTheDarkness) {
  EXPECT_EQ(guideGrey(0.35, 1), 166);
  EXPECT_EQ(guideGrey(0.35, 0.75), 188);
  EXPECT_EQ(guideGrey(0.35, 0.8), 184);
  EXPECT_EQ(guideGrey(1, 1), 0);
  EXPECT_EQ(guideGrey(0.1, 0.8), 235);
}

}  // namespace
}  // namespace qf::output
