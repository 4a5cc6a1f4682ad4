/*
 * Checks cleaning, switching and moving by comparing short texts instead of whole entries. The
 * first test runs cleanList() on a small made-up catalogue, the second on the real ones, and the
 * third edits a completed list and tries arguments that must be refused.
 */
#include "engine/editor/lists.h"

#include <gtest/gtest.h>

#include "engine/error.h"

namespace qf::editor {
namespace {

using nlohmann::json;

// An entry that is off gets a dash, as in "b-". Only the number 1 passes for on, so a true left
// uncleaned would show up as off and fail the comparison.
json ids(const json& list) {
  json out = json::array();
  for (const auto& e : list) out.push_back(e["id"].get<std::string>() + (e["on"] == 1 ? "" : "-"));
  return out;
}

TEST(Lists, CleanCompletesAndDrops) {
  const std::vector<std::string> catalogue = {"a", "b", "c", "d"};
  struct Case {
    json in;
    json out;
  };
  const Case cases[] = {
      {nullptr, {"a", "b", "c", "d"}},
      {"garbage", {"a", "b", "c", "d"}},
      {json::array(), {"a", "b", "c", "d"}},
      // The user's order and switches stay; what is new comes after, switched on.
      {json::parse(R"([{"id":"c","on":0},{"id":"a","on":1}])"), {"c-", "a", "b", "d"}},
      // Entries no longer in the catalogue go, and so do malformed ones and repeats.
      {json::parse(R"([{"id":"gone","on":1},{"id":"b","on":0},7,{"on":1},{"id":"b","on":1}])"),
       {"b-", "a", "c", "d"}},
      {json::parse(R"([{"id":"d","on":false},{"id":"c"}])"), {"d-", "c", "a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ids(cleanList(c.in, catalogue)), c.out) << c.in;
}

TEST(Lists, RealCatalogues) {
  // A null list takes in the whole catalogue, so these sizes have to change when a fold or a type
  // face is added or removed.
  EXPECT_EQ(cleanList(nullptr, catalogueIds("z")).size(), 11u);
  EXPECT_EQ(cleanList(nullptr, catalogueIds("f")).size(), 36u);
  EXPECT_EQ(catalogueIds("z").front(), "mini8");
  EXPECT_THROW(catalogueIds("q"), Error);
}

TEST(Lists, ToggleAndMove) {
  const json list = cleanList(nullptr, {"a", "b", "c", "d"});
  EXPECT_EQ(ids(toggled(list, "b", false)), (json{"a", "b-", "c", "d"}));
  EXPECT_EQ(ids(toggled(toggled(list, "b", false), "b", true)), (json{"a", "b", "c", "d"}));
  // Here "z" is an entry id that the list lacks, not the name of the folds list.
  EXPECT_THROW(toggled(list, "z", false), Error);

  struct Move {
    long from, to;
    json out;
  };
  const Move moves[] = {
      {0, 2, {"b", "c", "a", "d"}},  // dropped on c's row: takes c's place
      {3, 0, {"d", "a", "b", "c"}},
      {1, 1, {"a", "b", "c", "d"}},
      {2, 3, {"a", "b", "d", "c"}},
  };
  for (const Move& m : moves) EXPECT_EQ(ids(moved(list, m.from, m.to)), m.out) << m.from << "->" << m.to;
  // Four rows have the indexes 0 to 3, so 4 is the first one past the end.
  EXPECT_THROW(moved(list, 4, 0), Error);
  EXPECT_THROW(moved(list, 0, -1), Error);
  EXPECT_EQ(switchedOn(toggled(list, "a", false)), (std::vector<std::string>{"b", "c", "d"}));
}

}  // namespace
}  // namespace qf::editor
