#include "search/datetime_criteria.h"

#include <cmath>

#include "platform/local_time.h"

namespace ostrel::search {
namespace {

bool IsDateAlone(double value) {
  return std::trunc(value) == value;
}
bool IsTimeAlone(double value) {
  return std::trunc(value) == 0;
}

// A date-time value counts whole days from 1899-12-30 and its fraction the time of day, which
// counts forward from midnight on every date: -1.25 is 1899-12-29 06:00. So the time of day is
// the fraction's size, and values compare in time order once the two parts are added up.
double TimeOfDay(double value) {
  return std::fabs(value - std::trunc(value));
}
double InTimeOrder(double value) {
  return std::trunc(value) + TimeOfDay(value);
}

// The part of `value` that `bound` speaks of: its date, its time of day, or all of it, each in
// time order as the bound is.
double ComparablePart(double value, double bound) {
  if (IsDateAlone(bound)) return std::trunc(value);
  if (IsTimeAlone(bound)) return TimeOfDay(value);
  return InTimeOrder(value);
}

bool PairMatches(const platform::FileTime& time, double before, double after) {
  if (before == 0 && after == 0) return true;
  return TimeStampInRange(platform::FileTimeToLocalDateTime(time), before, after);
}

}  // namespace

bool TimeStampInRange(double value, double before, double after) {
  bool result = true;
  if (before != 0) result = ComparablePart(value, before) <= InTimeOrder(before);
  if (after != 0 && result) result = ComparablePart(value, after) >= InTimeOrder(after);
  return result;
}

bool DateTimeCriteria::Matches(const platform::FileTime& created,
                               const platform::FileTime& modified,
                               const platform::FileTime& accessed) const {
  return PairMatches(created, createdBefore_, createdAfter_) &&
         PairMatches(modified, modifiedBefore_, modifiedAfter_) &&
         PairMatches(accessed, accessedBefore_, accessedAfter_);
}

void DateTimeCriteria::Clear() {
  createdBefore_ = createdAfter_ = 0;
  modifiedBefore_ = modifiedAfter_ = 0;
  accessedBefore_ = accessedAfter_ = 0;
}

}  // namespace ostrel::search
