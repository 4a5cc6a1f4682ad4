/*
 * Turns a given time and given random characters into ids, so equal input gives equal ids. Random
 * hands out the given characters first and then a stream seeded from them; uid and zid append its
 * draws to the base-36 time.
 */
#include "engine/model/uid.h"

#include "engine/error.h"
#include "engine/i18n/tx.h"

namespace qf::model {

namespace {

constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string base36(long long now) {
  if (now <= 0) return "0";
  auto v = static_cast<unsigned long long>(now);
  std::string out;
  while (v) {
    // Remainders come lowest digit first, so each goes in front: 36 yields 0, then 1, and reads
    // "10".
    out.insert(out.begin(), digits[v % 36]);
    v /= 36;
  }
  return out;
}

Random::Random(std::string_view rnd) {
  if (rnd.empty()) throw Error(tx("This action needs random characters (rnd)."));
  // FNV-1a over the characters seeds the stream used after them.
  state_ = 1469598103934665603ull;
  for (char c : rnd) {
    int v = digitValue(c);
    if (v < 0) throw Error(tx("The random characters (rnd) must be base 36."));
    // The stored character is lower case but the hash takes it as given, so "A" and "a" hand out
    // the same first character and then part ways.
    rnd_ += digits[v];
    state_ = (state_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
}

std::uint64_t Random::next64() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

char Random::nextChar() {
  if (pos_ < rnd_.size()) return rnd_[pos_++];
  return digits[next64() % 36];
}

std::string Random::chars(size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += nextChar();
  return out;
}

double Random::unit() {
  // Three characters give 46656 steps, plenty for picking from short lists.
  double v = 0;
  // The largest draw, "zzz", is 46655 / 46656, which keeps the result below 1.
  for (int i = 0; i < 3; ++i) v = v * 36 + digitValue(nextChar());
  return v / (36.0 * 36.0 * 36.0);
}

std::string uid(long long now, Random& rnd) { return "i" + base36(now) + rnd.chars(4); }

std::string zid(long long now, Random& rnd) { return "z" + base36(now) + rnd.chars(6); }

}  // namespace qf::model
