#pragma once
// The Projects page's groups, search and order.
#include <string>
#include <string_view>
#include <vector>

#include "engine/library/library_entry.h"

namespace qf::library {

enum class Group { all, recent, deleted };

// "all", "recent" or "deleted"; throws qf::Error for anything else.
Group groupNamed(std::string_view name);

struct ProjectsQuery {
  Group group = Group::all;
  std::string search;   // matched anywhere in the name, whatever the case
  bool byName = false;  // else newest first
};

struct ProjectsList {
  std::vector<size_t> shown;  // indices into the entries given, in order
  size_t all = 0, recent = 0, deleted = 0;  // the groups' counts
  std::string empty;  // what the page says when nothing is shown
};

// From the live and the deleted entries together: "Your zines" is every live
// zine newest first, "Recent" its first five, "Recently deleted" the deleted
// ones newest deletion first; then the search and the order by name.
ProjectsList projectsList(const std::vector<LibraryEntry>& entries, const ProjectsQuery& query);

}  // namespace qf::library
