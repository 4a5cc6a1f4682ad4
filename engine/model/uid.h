#pragma once
// Ids and chance. The engine has no clock and no random source of its own:
// every action that needs them brings `now` (milliseconds since 1970) and
// `rnd` (random base-36 characters drawn by the page), so the same actions
// always give the same document.
#include <cstdint>
#include <string>
#include <string_view>

namespace qf::model {

// `now` in base 36, lower case (negative times count as 0).
std::string base36(long long now);

// Hands out the characters of `rnd` in order; once they are used up it goes
// on with a stream seeded from them, so a long action never runs dry and two
// draws in one action never repeat each other.
class Random {
 public:
  // Throws qf::Error when rnd is empty or holds anything but 0-9, a-z, A-Z.
  explicit Random(std::string_view rnd);
  char nextChar();                  // one base-36 character, lower case
  std::string chars(size_t count);  // that many
  double unit();                    // uniform in [0, 1)

 private:
  std::string rnd_;
  size_t pos_ = 0;
  std::uint64_t state_ = 0;
  std::uint64_t next64();
};

// Ids of photos, markup pictures, links and undo keys: "i", the time in
// base 36, four random characters.
std::string uid(long long now, Random& rnd);
// The lasting id of a zine in the store: "z", the time in base 36, six
// random characters.
std::string zid(long long now, Random& rnd);

}  // namespace qf::model
