#pragma once
// `quirefold add --match-style`: of a batch of photo files, only the largest
// group that shares one look, with near-duplicates left out, as the window's
// "Match one style" would choose without reviewing.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "native/threads/thread_pool.h"

namespace qf::cli {

struct StyleCandidate {
  std::filesystem::path file;
  std::string name;
};

// The indices of the candidates to add, in their order. Says on `out` each
// file it leaves out and why; with fewer than three readable photos it keeps
// them all. Four files are read and decoded at a time on `pool`, and
// measured in their order, so what it says and keeps does not depend on the
// pool's size.
std::vector<size_t> matchStyle(const std::vector<StyleCandidate>& files, native::ThreadPool& pool, std::ostream& out);

}  // namespace qf::cli
