#pragma once
// Names found by their beginning as people type them: case and accents
// folded ("évora", "EVORA" and "Évo" all find Évora).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qf::geo {

// The key a name is filed and looked up by: lower case, accents dropped,
// runs of spaces, hyphens and apostrophes made one space, ends trimmed.
std::string foldName(std::string_view name);

class PrefixIndex {
 public:
  void add(std::string_view name, std::uint32_t id);
  // Sorts what was added; call once, before the first look-up.
  void seal();

  // Every id filed under a key that begins with `prefix`'s key, each once,
  // exact matches of the whole key first, in the order they were added.
  std::vector<std::uint32_t> find(std::string_view prefix, size_t limit) const;

  size_t bytes() const { return keys_.capacity() + entries_.capacity() * sizeof(Entry); }

 private:
  struct Entry {
    std::uint32_t at, len, id, order;
  };
  std::string_view key(const Entry& e) const { return std::string_view(keys_).substr(e.at, e.len); }

  std::string keys_;
  std::vector<Entry> entries_;
};

}  // namespace qf::geo
