#pragma once
// What the page knows of a file: its size, its modification time in whole
// milliseconds, and the stamp made of both that guards a write.
#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace qf::host {

// Milliseconds since 1970, rounded down; 0 for a time before 1970.
std::int64_t mtimeMs(const struct stat& st);

// "<size>-<mtime>", the same text the page builds from a qz_stat answer.
std::string stampOf(const struct stat& st);

}  // namespace qf::host
