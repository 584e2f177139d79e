// The local times of the JSON listing, in zones set through TZ (the POSIX backend's local time).
#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>

#include "cli/iso_time.h"
#include "platform/test_env.h"

namespace ostrel::cli {
namespace {

TEST(IsoLocalTimeTest, NamesTheMomentWithTheZonesOffset) {
  struct Case {
    const char* zone;
    std::int64_t seconds;
    const char* text;
  };
  const Case cases[] = {
      {"UTC0", 946684800, "2000-01-01T00:00:00+00:00"},
      {"XYZ-3", 946684800, "2000-01-01T03:00:00+03:00"},
      {"XYZ+5:30", 946684800, "1999-12-31T18:30:00-05:30"},
      {"XYZ-3", 946684800 - 1, "2000-01-01T02:59:59+03:00"},
      // Before 30 December 1899, where the day count is negative.
      {"UTC0", -3772504800, "1850-06-15T18:00:00+00:00"},
      {"XYZ-3", -3772504800, "1850-06-15T21:00:00+03:00"},
      {"UTC0", -2209161600 - 1, "1899-12-29T23:59:59+00:00"},
  };
  for (const Case& c : cases) {
    test::EnvOverride tz("TZ", c.zone);
    tzset();
    EXPECT_EQ(IsoLocalTime({c.seconds, 0}), c.text) << c.zone << " " << c.seconds;
  }
  tzset();
}

}  // namespace
}  // namespace ostrel::cli
