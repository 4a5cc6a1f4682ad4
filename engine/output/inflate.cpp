/*
 * Unpacks zlib data into memory and verifies its checksum. inflateZlib checks the header, lets
 * Inflater work through the deflate blocks, then reads the Adler-32 trailer where the shared Bits
 * reader stopped. Huffman blocks build their Code tables with buildCode and read symbols through
 * decode. The output doubles as the history that back references copy from, so it stays in one
 * buffer across blocks. Damage and excess size both end in an exception, never in partial output.
 */
#include "engine/output/inflate.h"

#include <algorithm>
#include <array>

#include "engine/error.h"

namespace qf::output {

namespace {

[[noreturn]] void damaged() { throw Error("the compressed data is damaged"); }

// Reads bits from the lowest of each byte upwards. take() loads a byte only when it runs short, so
// fewer than 8 bits are left over after a call and at() is the first byte not yet touched.
// align(), stored blocks and the trailer rely on this.
class Bits {
 public:
  explicit Bits(std::span<const std::uint8_t> in, std::size_t at) : in_(in), at_(at) {}
  // n may be 0, which reads nothing and gives 0; codes without extra bits use that. The largest
  // request here is 13 bits, so the buffer holds at most 12 + 8 = 20.
  unsigned take(int n) {
    while (count_ < n) {
      if (at_ >= in_.size()) damaged();
      buffer_ |= static_cast<std::uint32_t>(in_[at_++]) << count_;
      count_ += 8;
    }
    const unsigned v = buffer_ & ((1u << n) - 1);
    buffer_ = n == 32 ? 0 : buffer_ >> n;
    count_ -= n;
    return v;
  }
  // Drops the bits left in the current byte (stored blocks start on a byte).
  void align() {
    buffer_ = 0;
    count_ = 0;
  }
  std::size_t at() const { return at_; }
  // Has no bounds check of its own: the caller must have checked that n bytes remain and that no
  // bits are buffered.
  void skip(std::size_t n) { at_ += n; }
  std::span<const std::uint8_t> in() const { return in_; }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t at_;
  std::uint32_t buffer_ = 0;
  int count_ = 0;
};

// A canonical Huffman code: how many codes of each length, and the symbols
// in code order.
struct Code {
  std::array<std::uint16_t, 16> count{};
  std::array<std::uint16_t, 320> symbol{};
};

// Sorts symbols by code length, then by value, which is canonical code order. Lengths {2, 1, 3, 3}
// give symbol = {1, 0, 2, 3}, standing for the codes 0, 10, 110 and 111.
Code buildCode(const std::uint8_t* lengths, int n) {
  Code c;
  for (int i = 0; i < n; ++i) c.count[lengths[i]]++;
  // Length 0 means the symbol is unused, so it must not take up code space.
  c.count[0] = 0;
  // Counts the codes still free at each length, doubling per bit. Leftover codes are accepted,
  // since a block of literals alone may have no distance codes; decode() rejects a leftover code
  // if the data uses one.
  int left = 1;
  for (int len = 1; len < 16; ++len) {
    left = 2 * left - c.count[len];
    if (left < 0) damaged();  // more codes than the lengths allow
  }
  std::array<std::uint16_t, 16> next{};
  for (int len = 1; len < 15; ++len) next[len + 1] = static_cast<std::uint16_t>(next[len] + c.count[len]);
  for (int i = 0; i < n; ++i)
    if (lengths[i]) c.symbol[next[lengths[i]]++] = static_cast<std::uint16_t>(i);
  return c;
}

// Reads one bit at a time, highest code bit first. first is the lowest code of the current length
// and index its place in symbol. With the lengths {2, 1, 3, 3}, bits 1, 0 fail at length 1, then
// code 2 matches first = 2 at index 1, giving symbol 0.
int decode(Bits& bits, const Code& c) {
  int code = 0, first = 0, index = 0;
  for (int len = 1; len < 16; ++len) {
    code |= static_cast<int>(bits.take(1));
    const int count = c.count[len];
    if (code - count < first) return c.symbol[index + (code - first)];
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  damaged();
}

// Indexed by the symbol minus 257; the extra bits are added to the base. Symbol 266 is entry 9:
// base 13 with one extra bit, so a length of 13 or 14.
constexpr std::array<std::uint16_t, 29> lengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> lengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Indexed by the distance symbol in the same way: entry 6 has base 9 and two extra bits, covering
// distances 9 to 12.
constexpr std::array<std::uint16_t, 30> distBase{1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                 33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> distExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class Inflater {
 public:
  Inflater(Bits& bits, std::size_t limit) : bits_(bits), limit_(limit) {}

  void run() {
    bool last = false;
    while (!last) {
      last = bits_.take(1) != 0;
      switch (bits_.take(2)) {
        case 0: stored(); break;
        case 1: codes(fixedLengths(), fixedDistances()); break;
        case 2: dynamic(); break;
        default: damaged();
      }
    }
  }
  std::vector<std::uint8_t> out;

 private:
  // Must come before each append. That keeps out.size() within limit_, so the subtraction cannot
  // wrap, and a large n cannot overflow a sum.
  void room(std::size_t n) {
    if (n > limit_ - out.size()) throw Error("the compressed data is too large");
  }

  // The length comes twice, the second time with its bits inverted, and both must agree. All
  // bounds are checked before copying, because this reads the input directly, past take().
  void stored() {
    bits_.align();
    const std::span<const std::uint8_t> in = bits_.in();
    const std::size_t at = bits_.at();
    if (in.size() - at < 4) damaged();
    const unsigned len = in[at] | (in[at + 1] << 8);
    const unsigned nlen = in[at + 2] | (in[at + 3] << 8);
    if (len != (~nlen & 0xFFFFu) || in.size() - at - 4 < len) damaged();
    room(len);
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(at + 4),
               in.begin() + static_cast<std::ptrdiff_t>(at + 4 + len));
    bits_.skip(4 + len);
  }

  static const Code& fixedLengths() {
    static const Code c = [] {
      std::array<std::uint8_t, 288> l{};
      // Symbols 286 and 287 stand for no length, but they need their places for the other 8-bit
      // and 9-bit codes to come out right. codes() rejects them.
      for (int i = 0; i < 288; ++i) l[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
      return buildCode(l.data(), 288);
    }();
    return c;
  }
  static const Code& fixedDistances() {
    static const Code c = [] {
      std::array<std::uint8_t, 30> l{};
      l.fill(5);
      return buildCode(l.data(), 30);
    }();
    return c;
  }

  // The code lengths are themselves Huffman coded. The first small table decodes the literal and
  // distance lengths as one run, so a repeat may cross from one set into the other.
  void dynamic() {
    const int nlen = static_cast<int>(bits_.take(5)) + 257;
    const int ndist = static_cast<int>(bits_.take(5)) + 1;
    const int ncode = static_cast<int>(bits_.take(4)) + 4;
    if (nlen > 286 || ndist > 30) damaged();
    static constexpr std::array<std::uint8_t, 19> order{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    std::array<std::uint8_t, 320> lengths{};
    for (int i = 0; i < ncode; ++i) lengths[order[i]] = static_cast<std::uint8_t>(bits_.take(3));
    // The table is a copy, so lengths can now be reused; the loop below overwrites each entry that
    // is read later.
    const Code lencode = buildCode(lengths.data(), 19);
    int i = 0;
    while (i < nlen + ndist) {
      int sym = decode(bits_, lencode);
      if (sym < 16) {
        lengths[i++] = static_cast<std::uint8_t>(sym);
        continue;
      }
      std::uint8_t value = 0;
      int repeat = 0;
      // 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18 writes 11 to
      // 138 zeros.
      if (sym == 16) {
        if (i == 0) damaged();
        value = lengths[i - 1];
        repeat = 3 + static_cast<int>(bits_.take(2));
      } else if (sym == 17) {
        repeat = 3 + static_cast<int>(bits_.take(3));
      } else {
        repeat = 11 + static_cast<int>(bits_.take(7));
      }
      if (i + repeat > nlen + ndist) damaged();
      while (repeat--) lengths[i++] = value;
    }
    if (lengths[256] == 0) damaged();  // no end-of-block code
    const Code lit = buildCode(lengths.data(), nlen);
    const Code dist = buildCode(lengths.data() + nlen, ndist);
    codes(lit, dist);
  }

  void codes(const Code& lit, const Code& dist) {
    for (;;) {
      int sym = decode(bits_, lit);
      if (sym < 256) {
        room(1);
        out.push_back(static_cast<std::uint8_t>(sym));
      } else if (sym == 256) {
        return;
      } else {
        sym -= 257;
        if (sym >= 29) damaged();
        // The extra length bits come before the distance code in the stream, so these reads cannot
        // change places.
        const std::size_t len = lengthBase[sym] + bits_.take(lengthExtra[sym]);
        const int d = decode(bits_, dist);
        if (d >= 30) damaged();
        const std::size_t back = distBase[d] + bits_.take(distExtra[d]);
        if (back > out.size()) damaged();
        room(len);
        const std::size_t from = out.size() - back;
        // Goes byte by byte because the source may overlap what is being written: going back 1 for
        // a length of 5 repeats the last byte five times. Indexing survives a reallocation by
        // push_back.
        for (std::size_t k = 0; k < len; ++k) out.push_back(out[from + k]);
      }
    }
  }

  Bits& bits_;
  std::size_t limit_;
};

// a is 1 plus the sum of the bytes and b the sum of the successive a values. The single byte 97
// gives a = b = 98, thus 0x00620062; empty data gives 1.
std::uint32_t adler32(std::span<const std::uint8_t> data) {
  std::uint32_t a = 1, b = 0;
  std::size_t i = 0;
  while (i < data.size()) {
    // 5552 bytes is the most that cannot overflow before the modulo.
    const std::size_t end = std::min(data.size(), i + 5552);
    for (; i < end; ++i) {
      a += data[i];
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return (b << 16) | a;
}

}  // namespace

std::vector<std::uint8_t> inflateZlib(std::span<const std::uint8_t> data, std::size_t limit) {
  // Two header bytes and four trailer bytes are the least there can be.
  if (data.size() < 6) damaged();
  const unsigned cmf = data[0], flg = data[1];
  // Accepts the deflate method without a preset dictionary. The two bytes, read as one big-endian
  // number, must divide by 31: 0x789C is 30876 = 31 × 996.
  if ((cmf & 0x0F) != 8 || ((cmf << 8) | flg) % 31 != 0 || (flg & 0x20)) damaged();
  Bits bits(data, 2);
  Inflater inflater(bits, limit);
  inflater.run();
  const std::size_t at = bits.at();
  if (data.size() - at < 4) damaged();
  // The trailer is big-endian, unlike the lengths in stored blocks. Bytes after it are ignored.
  const std::uint32_t expected = (static_cast<std::uint32_t>(data[at]) << 24) | (data[at + 1] << 16) |
                                 (data[at + 2] << 8) | data[at + 3];
  if (adler32(inflater.out) != expected) damaged();
  // A member of a local object is not moved implicitly, so without std::move the whole output
  // would be copied.
  return std::move(inflater.out);
}

}  // namespace qf::output
