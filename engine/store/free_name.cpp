/*
 * Picks a free name by looking up trimmed, lower-cased forms in a set, while the answer keeps the
 * letter case of `wanted`.
 */
#include "engine/store/free_name.h"

#include <set>

#include "engine/editor/editor_state.h"
#include "engine/i18n/letter_fold.h"
#include "engine/i18n/tx.h"

namespace qf::store {

std::string freeName(const std::string& wanted, const std::vector<std::string>& taken) {
  std::set<std::string> names;
  for (const std::string& t : taken) names.insert(lowerCase(editor::trimmed(t)));
  std::string name = editor::trimmed(wanted);
  if (name.empty()) name = tx("Untitled zine");
  if (!names.count(lowerCase(name))) return name;
  std::string copy = tx("{0} copy", {name});
  if (!names.count(lowerCase(copy))) return copy;
  // Starts at 2 because the unnumbered copy is the first: with "Trip", "Trip copy" and "Trip copy
  // 2" taken, the answer is "Trip copy 3".
  for (int k = 2;; ++k) {
    std::string next = tx("{0} copy {1}", {name, std::to_string(k)});
    if (!names.count(lowerCase(next))) return next;
  }
}

}  // namespace qf::store
