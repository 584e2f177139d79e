/*
 * Tests file time stamps against optional before and after bounds. Matches converts a UTC time to
 * local time only when one of its bounds is set. TimeStampInRange then compares only the part of
 * the value that each bound carries: its date, its time of day or both.
 */
#include "search/datetime_criteria.h"

#include "platform/local_time.h"

namespace ostrel::search {
namespace {

using platform::LocalDateTime;

// The part of `value` that `bound` speaks of: its date, its time of day, or all of it.
LocalDateTime ComparablePart(const LocalDateTime& value, const LocalDateTime& bound) {
  // A date-alone bound drops the value's time of day, so any moment on the bound's own day equals
  // it and passes either bound.
  if (!bound.HasTimeOfDay()) return value.WithoutTimeOfDay();
  if (!bound.HasDate()) return value.WithoutDate();
  return value;
}

bool PairMatches(const platform::FileTime& time, const DateTimeBound& before,
                 const DateTimeBound& after) {
  // With both bounds empty the time is never converted.
  if (!before && !after) return true;
  return TimeStampInRange(platform::FileTimeToLocalDateTime(time), before, after);
}

}  // namespace

bool TimeStampInRange(const LocalDateTime& value, const DateTimeBound& before,
                      const DateTimeBound& after) {
  bool result = true;
  // The upper bound is tested first; when it fails, the lower bound is not tested at all.
  if (before) result = ComparablePart(value, *before) <= *before;
  if (after && result) result = ComparablePart(value, *after) >= *after;
  return result;
}

bool DateTimeCriteria::Matches(const platform::FileTime& created,
                               const platform::FileTime& modified,
                               const platform::FileTime& accessed,
                               const platform::FileTime& changed) const {
  // The last change has only an upper bound, and testing lastChangeBefore_ first means LastChange
  // is worked out only when that bound is set.
  return PairMatches(created, createdBefore_, createdAfter_) &&
         PairMatches(modified, modifiedBefore_, modifiedAfter_) &&
         PairMatches(accessed, accessedBefore_, accessedAfter_) &&
         (!lastChangeBefore_ ||
          PairMatches(platform::LastChange(modified, changed), lastChangeBefore_, std::nullopt));
}

void DateTimeCriteria::Clear() {
  *this = DateTimeCriteria{};
}

}  // namespace ostrel::search
