#include "native/local_time.h"

#include <ctime>

namespace qf::native {

long long localTimeMs(const pictures::WallClock& c) {
  std::tm t{};
  t.tm_year = c.year - 1900;
  t.tm_mon = c.month - 1;
  t.tm_mday = c.day;
  t.tm_hour = c.hour;
  t.tm_min = c.minute;
  t.tm_sec = c.second;
  t.tm_isdst = -1;  // whatever summer time said on that day, where the user lives
  return static_cast<long long>(std::mktime(&t)) * 1000;
}

}  // namespace qf::native
