// Time-stamp criteria: bounds on an entry's creation, last write and last access times, in local
// time; an empty bound bounds nothing. A bound that is a date alone takes in the whole of its
// day, a bound that is a time of day alone holds on every day, a date with a time is a point in
// time (platform/local_date_time.h).
#pragma once

#include <optional>

#include "platform/dir_entry.h"
#include "platform/local_date_time.h"

namespace ostrel::search {

using DateTimeBound = std::optional<platform::LocalDateTime>;

class DateTimeCriteria {
 public:
  DateTimeBound CreatedBefore() const { return createdBefore_; }
  DateTimeBound CreatedAfter() const { return createdAfter_; }
  DateTimeBound ModifiedBefore() const { return modifiedBefore_; }
  DateTimeBound ModifiedAfter() const { return modifiedAfter_; }
  DateTimeBound AccessedBefore() const { return accessedBefore_; }
  DateTimeBound AccessedAfter() const { return accessedAfter_; }

  void SetCreatedBefore(DateTimeBound value) { createdBefore_ = value; }
  void SetCreatedAfter(DateTimeBound value) { createdAfter_ = value; }
  void SetModifiedBefore(DateTimeBound value) { modifiedBefore_ = value; }
  void SetModifiedAfter(DateTimeBound value) { modifiedAfter_ = value; }
  void SetAccessedBefore(DateTimeBound value) { accessedBefore_ = value; }
  void SetAccessedAfter(DateTimeBound value) { accessedAfter_ = value; }

  // True when no bound is set, so the test needs no time of the entry at all.
  bool AcceptsAll() const {
    return !createdBefore_ && !createdAfter_ && !modifiedBefore_ && !modifiedAfter_ &&
           !accessedBefore_ && !accessedAfter_;
  }

  // Tests the three UTC file times against their bounds, creation first, then last write, then
  // last access; the first pair that fails rejects. A pair without bounds converts nothing.
  bool Matches(const platform::FileTime& created, const platform::FileTime& modified,
               const platform::FileTime& accessed) const;

  // All six bounds empty.
  void Clear();

 private:
  DateTimeBound createdBefore_;
  DateTimeBound createdAfter_;
  DateTimeBound modifiedBefore_;
  DateTimeBound modifiedAfter_;
  DateTimeBound accessedBefore_;
  DateTimeBound accessedAfter_;
};

// Whether the local date-time `value` lies within the bounds (both inclusive): a date-alone
// bound compares the date of `value`, a time-alone bound its time of day.
bool TimeStampInRange(const platform::LocalDateTime& value, const DateTimeBound& before,
                      const DateTimeBound& after);

}  // namespace ostrel::search
