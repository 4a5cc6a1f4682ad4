/*
 * Pins the id format, the repeatability of draws and the refusal of bad characters.
 */
#include "engine/model/uid.h"

#include <set>

#include <gtest/gtest.h>

#include "engine/error.h"

namespace qf::model {
namespace {

TEST(Uid, TimeInBase36AndRandomCharacters) {
  Random r("AbCdEfGhIjKlMnOpQrStUvWx");
  EXPECT_EQ(uid(1700000000000, r), "i" + base36(1700000000000) + "abcd");
  EXPECT_EQ(base36(1700000000000), "loyw3v28");
  // Continues with "efghij" because the uid call above has used up "abcd".
  EXPECT_EQ(zid(1700000000000, r), "zloyw3v28efghij");
  EXPECT_EQ(base36(35), "z");
  EXPECT_EQ(base36(36), "10");
  EXPECT_EQ(base36(-5), "0");
}

TEST(Uid, DrawsNeverRunDryNorRepeat) {
  Random r("q");
  std::set<std::string> ids;
  // The time is the same in each call, so only the four drawn characters keep the ids apart.
  for (int i = 0; i < 500; ++i) ids.insert(uid(1, r));
  EXPECT_EQ(ids.size(), 500u);
  Random a("seed"), b("seed");
  // Forty characters go well past the four given, so the seeded stream is compared too.
  EXPECT_EQ(a.chars(40), b.chars(40));
  for (int i = 0; i < 100; ++i) {
    double u = a.unit();
    EXPECT_GE(u, 0);
    EXPECT_LT(u, 1);
  }
}

TEST(Uid, RefusesMissingOrForeignCharacters) {
  EXPECT_THROW(Random(""), Error);
  EXPECT_THROW(Random("ab-c"), Error);
}

}  // namespace
}  // namespace qf::model
