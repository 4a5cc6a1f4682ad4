/*
 * Reads the clock and draws random text, keeping nothing between calls.
 */
#include "cli/system_input.h"

#include <chrono>
#include <random>

namespace qf::cli {

long long nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string randomChars(int count) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device device;
  // Both ends are included: 0 to 35 reaches the 36 characters but not the closing zero.
  std::uniform_int_distribution<int> pick(0, 35);
  std::string out;
  for (int i = 0; i < count; ++i) out += digits[pick(device)];
  return out;
}

}  // namespace qf::cli
