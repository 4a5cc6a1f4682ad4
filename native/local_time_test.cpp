#include "native/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace qf::native {
namespace {

// Sets the process's time zone for one test and puts the old one back.
class InZone {
 public:
  explicit InZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~InZone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  InZone(const InZone&) = delete;
  InZone& operator=(const InZone&) = delete;

 private:
  std::string old_;
  bool had_ = false;
};

TEST(LocalTime, CameraClocksReadInTheSystemZoneWithThatDaysSummerTime) {
  InZone paris("CET-1CEST,M3.5.0,M10.5.0/3");
  // 2021-06-05 12:03:21 UTC and 2019-03-04 04:06:07 UTC.
  EXPECT_EQ(localTimeMs({2021, 6, 5, 14, 3, 21}), 1622894601000LL);  // summer: UTC+2
  EXPECT_EQ(localTimeMs({2019, 3, 4, 5, 6, 7}), 1551672367000LL);    // winter: UTC+1
  InZone utc("UTC0");
  EXPECT_EQ(localTimeMs({1970, 1, 1, 0, 0, 1}), 1000);
}

}  // namespace
}  // namespace qf::native
