#pragma once
// The three caches of colour tables: 40 looks' own tables (by the JSON text
// of their parameters), 16 quick tables, 40 stacks' tables (by the stack's
// key). Stacks and strengths are built from the cached look tables, so a
// moved strength slider never evaluates a look again.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/looks/colour_table.h"
#include "engine/looks/lru_cache.h"
#include "engine/model/zine.h"

namespace qf::looks {

inline constexpr size_t kLookTables = 40, kQuickTables = 16, kStackTables = 40;

class TableCaches {
 public:
  // A look's own table at full strength.
  std::shared_ptr<const ColourTable> look(const nlohmann::json& p);
  // Its quick table: the full one when cached, else a quick one (never
  // entering the full cache).
  std::shared_ptr<const ColourTable> quick(const nlohmann::json& p);
  // A stack's table (outputs × 255); none when the stack is not in force.
  // Quick stack tables are not kept.
  std::shared_ptr<const ColourTable> stack(const model::Look& stack, bool quickTables = false);

  const LruCache<ColourTable>& looks() const { return looks_; }
  const LruCache<ColourTable>& quicks() const { return quicks_; }
  const LruCache<ColourTable>& stacks() const { return stacks_; }

 private:
  LruCache<ColourTable> looks_{kLookTables}, quicks_{kQuickTables}, stacks_{kStackTables};
};

}  // namespace qf::looks
