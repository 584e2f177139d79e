// The age limit as a bound on the last change (written or made), in a zone set through TZ.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>

#include "platform/dispatcher.h"
#include "platform/local_time.h"
#include "platform/services.h"
#include "platform/test_env.h"
#include "search/find_file.h"
#include "tools/age_limit.h"

namespace ostrel::tools {
namespace {

using namespace std::chrono_literals;
using platform::FileTime;
using platform::LocalDateTime;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t k2000 = 946684800;  // 2000-01-01 00:00:00 UTC

class AgeLimitTest : public ::testing::Test {
 protected:
  AgeLimitTest() : tz_("TZ", "UTC0") { tzset(); }
  ~AgeLimitTest() override { tzset(); }

  // Whether a file last written at `written` passes the bound, so is old enough to be listed.
  bool Listed(const FileTime& written) const {
    return search::TimeStampInRange(platform::FileTimeToLocalDateTime(written),
                                    finder_.Criteria().TimeStamp().LastChangeBefore(),
                                    std::nullopt);
  }

  test::EnvOverride tz_;
  platform::Services services_ = platform::CreateNativeServices();
  platform::QueueDispatcher dispatcher_;
  search::FindFile finder_{*services_.fileSystem, dispatcher_};
};

TEST_F(AgeLimitTest, BoundsTheLastWriteAtTheLimit) {
  ApplyAgeLimit(finder_, 7, {k2000 + 7 * kDay + 12 * 3600, 500000000});
  const auto bound = finder_.Criteria().TimeStamp().LastChangeBefore();
  ASSERT_TRUE(bound.has_value());
  EXPECT_EQ(*bound, platform::FileTimeToLocalDateTime({k2000 + 12 * 3600, 500000000}));
  EXPECT_TRUE(Listed({k2000 + 12 * 3600, 0}));
  EXPECT_FALSE(Listed({k2000 + 12 * 3600 + 1, 0}));

  ApplyAgeLimit(finder_, 0, {k2000, 0});
  EXPECT_FALSE(finder_.Criteria().TimeStamp().LastChangeBefore().has_value());
}

// A limit at local midnight must stay a point in time: as a date alone it would take in files
// written up to a day after the limit.
TEST_F(AgeLimitTest, ALimitAtMidnightIsAPointInTime) {
  ApplyAgeLimit(finder_, 7, {k2000 + 7 * kDay, 0});
  const auto bound = finder_.Criteria().TimeStamp().LastChangeBefore();
  ASSERT_TRUE(bound.has_value());
  EXPECT_TRUE(bound->HasDate());
  EXPECT_TRUE(bound->HasTimeOfDay());
  EXPECT_LT(*bound, LocalDateTime::FromDate(std::chrono::year{2000} / 1 / 1));
  EXPECT_GT(*bound,
            LocalDateTime::FromDateAndTime(std::chrono::year{1999} / 12 / 31, 23h + 59min + 59s));
  EXPECT_TRUE(Listed({k2000 - 1, 0}));
  EXPECT_FALSE(Listed({k2000 + 12 * 3600, 0}));
}

}  // namespace
}  // namespace ostrel::tools
