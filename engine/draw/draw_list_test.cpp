/*
 * Checks the JSON text a DrawList gives for its recorded operations, and the transform it reports
 * for each one. The tests record calls on a fresh list, then compare json() with exact text, parse
 * it back, or ask transformAt() where a point lands. formatNumber() is tested apart, for rounding,
 * non-finite values and the process locale. State changes take an index just as drawing calls do,
 * so a call added to a test shifts the indices after it.
 */
#include "engine/draw/draw_list.h"

#include <clocale>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace qf::draw {
namespace {

TEST(DrawList, WritesEveryOperationInTheWireForm) {
  DrawList d;
  d.save();
  d.translate(10, -2.5);
  // An angle is written with six decimals, 3.141593, finer than the three that formatNumber()
  // gives.
  d.rotate(3.14159265);
  d.scale(2, 0.5);
  // Hex digits go in upper case and come out lower case. The alpha pair is written when it is not
  // ff, so this colour keeps eight digits and #999999 six.
  d.fill(Path().moveTo(0, 0).lineTo(1, 0).cubicTo(1, 1, 2, 2, 3, 3).close(), Color::parse("#F2B63255"));
  d.stroke(Path().moveTo(0, 0).lineTo(5, 5), Stroke{Color::parse("#999999"), 1.2, {4.8, 3.6}});
  d.stroke(Path().moveTo(1, 1).lineTo(2, 2), Stroke{Color::parse("#E5472F"), 2.64, {}});
  d.clip(Path().rect(0, 0, 4, 3));
  TextStyle s;
  s.font = {"Fraunces", 600, true, 13.5};
  s.color = Color::parse("#1E1A16");
  s.align = Align::Center;
  s.baseline = Baseline::Middle;
  s.letterSpacing = 0.25;
  d.text("Front", 1, 2, s);
  s.align = Align::Right;
  s.baseline = Baseline::Top;
  s.font.italic = false;
  s.letterSpacing = 0;
  d.text("x", 0, 0, s);
  s.align = Align::Left;
  s.baseline = Baseline::Bottom;
  d.text("y", 0, 0, s);
  s.baseline = Baseline::Alphabetic;
  d.text("z", 0, 0, s);
  d.restore();

  EXPECT_EQ(d.json(),
            "[[\"save\"],[\"translate\",10,-2.5],[\"rotate\",3.141593],[\"scale\",2,0.5],"
            "[\"fill\",[\"M\",0,0,\"L\",1,0,\"C\",1,1,2,2,3,3,\"Z\"],\"#f2b63255\"],"
            "[\"stroke\",[\"M\",0,0,\"L\",5,5],\"#999999\",1.2,[4.8,3.6]],"
            "[\"stroke\",[\"M\",1,1,\"L\",2,2],\"#e5472f\",2.64,[]],"
            "[\"clip\",[\"M\",0,0,\"L\",4,0,\"L\",4,3,\"L\",0,3,\"Z\"]],"
            "[\"text\",\"Front\",1,2,\"Fraunces\",600,1,13.5,\"#1e1a16\",\"c\",\"m\",0.25],"
            "[\"text\",\"x\",0,0,\"Fraunces\",600,0,13.5,\"#1e1a16\",\"r\",\"t\",0],"
            "[\"text\",\"y\",0,0,\"Fraunces\",600,0,13.5,\"#1e1a16\",\"l\",\"b\",0],"
            "[\"text\",\"z\",0,0,\"Fraunces\",600,0,13.5,\"#1e1a16\",\"l\",\"a\",0],"
            "[\"restore\"]]");
  EXPECT_TRUE(nlohmann::json::accept(d.json()));
  EXPECT_EQ(DrawList().json(), "[]");
}

TEST(DrawList, FormatsNumbersWithAtMostThreeDecimals) {
  struct Case {
    double v;
    const char* want;
  };
  // Values that round to zero also lose their minus sign, so -0.0004 gives 0 and not -0. 0.9996
  // carries up to 1 and drops its decimals. NaN and infinity, which JSON cannot hold, become 0.
  const Case cases[] = {
      {0.1 + 0.2, "0.3"},   {-0.0, "0"},          {1e-7, "0"},           {-1e-7, "0"},
      {-0.0004, "0"},       {2.5, "2.5"},         {-3.14159, "-3.142"},  {12.3456, "12.346"},
      {0.999, "0.999"},     {0.9996, "1"},        {-0.05, "-0.05"},      {1234567.125, "1234567.125"},
      {1e20, "100000000000000000000"},            {std::numeric_limits<double>::quiet_NaN(), "0"},
      {std::numeric_limits<double>::infinity(), "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(formatNumber(c.v), c.want);
  }
}

TEST(DrawList, NumbersIgnoreTheLocale) {
  // Copied into a string because a later setlocale() call may overwrite the buffer this one
  // returns.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  const std::string got = formatNumber(1.5) + " " + formatNumber(1e20);
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_EQ(got, "1.5 100000000000000000000");
}

TEST(DrawList, EscapesTextAsJsonStrings) {
  DrawList d;
  const std::string text = "say \"hi\" \\ — café\n\t\x01 🙂";
  d.text(text, 0, 0, TextStyle{});
  // The byte 0xff never occurs in UTF-8. It must come out as U+FFFD, the bytes EF BF BD, or the
  // parse below would throw.
  d.text("bad \xff byte", 0, 0, TextStyle{});
  const std::string json = d.json();
  EXPECT_NE(json.find(R"("say \"hi\" \\ — café\n\t\u0001 🙂")"), std::string::npos) << json;
  const auto parsed = nlohmann::json::parse(json);
  EXPECT_EQ(parsed[0][1], text);
  EXPECT_EQ(parsed[1][1], "bad \xEF\xBF\xBD byte");
}

TEST(DrawList, TracksTheTransformOfEachOperation) {
  DrawList d;
  d.translate(10, 20);
  d.save();
  d.rotate(3.14159265358979323846);
  d.scale(2, 3);
  d.fillRect(0, 0, 1, 1, Color{});  // index 4
  d.restore();
  d.fillRect(0, 0, 1, 1, Color{});  // index 6
  double x, y;
  // The latest transform applies first: (1, 1) scales to (2, 3), the half turn makes it (-2, -3),
  // and the translation gives (8, 17).
  d.transformAt(4).apply(1, 1, x, y);
  EXPECT_NEAR(x, 8, 1e-9);
  EXPECT_NEAR(y, 17, 1e-9);
  d.transformAt(6).apply(1, 1, x, y);
  EXPECT_NEAR(x, 11, 1e-9);
  EXPECT_NEAR(y, 21, 1e-9);
}

}  // namespace
}  // namespace qf::draw
