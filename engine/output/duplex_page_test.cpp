#include "engine/output/duplex_page.h"

#include <gtest/gtest.h>

#include "engine/draw/draw_list.h"
#include "engine/output/export_side.h"

namespace qf::output {
namespace {

using nlohmann::json;

// The move of the whole side, before anything of it is drawn: the side is
// filled white (what the move uncovers stays paper) and then moved.
std::optional<std::pair<double, double>> sideMove(const draw::DrawList& list) {
  const auto& ops = list.ops();
  if (ops.size() < 3 || ops[0].kind != draw::DrawOp::Kind::Save || ops[1].kind != draw::DrawOp::Kind::Fill ||
      ops[1].color != draw::Color{255, 255, 255, 255} || ops[2].kind != draw::DrawOp::Kind::Translate)
    return std::nullopt;
  return std::make_pair(ops[2].x, ops[2].y);
}

// A gatefold on A4 landscape at 25.4 dpi: one pixel per millimetre.
TEST(DuplexPage, OnlyBackSidesMoveByTheMeasuredShift) {
  model::Zine zine;
  zine.sheets.push_back(model::blankSheet("S", "gatefold", 0, "A4", 'l', 0, 0));
  struct Case {
    json settings;
    int side;
    std::optional<std::pair<double, double>> move;
  };
  const std::vector<Case> cases = {
      {{{"dbx", 2}, {"dby", -1.5}}, 1, std::make_pair(2.0, -1.5)},
      {{{"dbx", 2}, {"dby", -1.5}}, 0, std::nullopt},
      {json::object(), 1, std::nullopt},
  };
  for (const Case& c : cases) {
    draw::DrawList list;
    drawExportSide(list, zine, 0, c.side, 25.4, exportSettings(c.settings), {});
    const auto move = sideMove(list);
    ASSERT_EQ(move.has_value(), c.move.has_value()) << c.settings.dump() << " side " << c.side;
    if (move) {
      EXPECT_DOUBLE_EQ(move->first, c.move->first);
      EXPECT_DOUBLE_EQ(move->second, c.move->second);
    }
  }
}

TEST(DuplexPage, TheFrontsCrossLiesOverTheBacksZeroMarks) {
  const model::Sheet sheet = model::blankSheet("S", "mini8", 0, "A4", 'p', 0, 0);
  const TestPage page = duplexPage(&sheet, json::object(), "");
  EXPECT_EQ(page.name, "duplex-test-page-A4");
  constexpr double k = 300 / 25.4;
  const double cx = page.pw / 2 * k, cy = page.ph / 2 * k;
  const auto strokesThrough = [&](int side, bool upright) {
    draw::DrawList list;
    drawDuplexSide(list, page, side);
    int n = 0;
    for (const auto& op : list.ops()) {
      if (op.kind != draw::DrawOp::Kind::Stroke || op.path.points().size() != 4) continue;
      const auto& p = op.path.points();
      n += upright ? std::abs(p[0] - cx) < 1e-6 && std::abs(p[2] - cx) < 1e-6
                   : std::abs(p[1] - cy) < 1e-6 && std::abs(p[3] - cy) < 1e-6;
    }
    return n;
  };
  // The front's upright line and the back's zero tick across share x; the
  // level line and the zero tick down share y.
  EXPECT_EQ(strokesThrough(0, true), 1);
  EXPECT_EQ(strokesThrough(1, true), 1);
  EXPECT_EQ(strokesThrough(0, false), 1);
  EXPECT_EQ(strokesThrough(1, false), 1);
}

}  // namespace
}  // namespace qf::output
