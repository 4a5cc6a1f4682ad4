/*
 * Sorts indices into the caller's entries, never the entries themselves: split by trashed, order
 * by time, take the queried group, filter by the search, then reorder by name if asked. The
 * indices returned hold only while that vector stays unchanged.
 */
#include "engine/library/projects_list.h"

#include <algorithm>

#include "engine/editor/editor_state.h"
#include "engine/error.h"
#include "engine/i18n/letter_fold.h"
#include "engine/i18n/tx.h"
#include "engine/library/name_order.h"

namespace qf::library {

namespace {

constexpr size_t recentCount = 5;

}  // namespace

Group groupNamed(std::string_view name) {
  if (name == "all") return Group::all;
  if (name == "recent") return Group::recent;
  if (name == "deleted") return Group::deleted;
  throw Error(tx("No such group of zines."));
}

ProjectsList projectsList(const std::vector<LibraryEntry>& entries, const ProjectsQuery& query) {
  std::vector<size_t> live, gone;
  for (size_t i = 0; i < entries.size(); ++i) (entries[i].trashed ? gone : live).push_back(i);
  std::stable_sort(live.begin(), live.end(), [&](size_t a, size_t b) { return entries[a].m > entries[b].m; });
  // An unknown deletion time counts as 0 and so sinks below the real ones.
  std::stable_sort(gone.begin(), gone.end(),
                   [&](size_t a, size_t b) { return entries[a].deleted.value_or(0) > entries[b].deleted.value_or(0); });

  ProjectsList out;
  // Counted before the search, so the counts do not depend on the query.
  out.all = live.size();
  out.recent = std::min(live.size(), recentCount);
  out.deleted = gone.size();

  std::vector<size_t> group = query.group == Group::deleted ? gone : live;
  // Cut before the search: Recent searches its five zines, it does not show the five newest
  // matches.
  if (query.group == Group::recent && group.size() > recentCount) group.resize(recentCount);

  // A search of spaces alone trims to empty and shows the whole group.
  const std::string search = lowerCase(editor::trimmed(query.search));
  for (size_t i : group)
    if (search.empty() || lowerCase(entries[i].name).find(search) != std::string::npos) out.shown.push_back(i);
  if (query.byName)
    std::stable_sort(out.shown.begin(), out.shown.end(),
                     [&](size_t a, size_t b) { return nameCompare(entries[a].name, entries[b].name) < 0; });

  if (out.shown.empty())
    out.empty = !search.empty()                  ? tx("Nothing matches that search.")
                : query.group == Group::deleted ? tx("No recently deleted zines.")
                                                : tx("No zines yet");
  return out;
}

}  // namespace qf::library
