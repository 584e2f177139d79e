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
  // A bound on when the file last came to be as it is (platform::LastChange: the newer of its
  // last write and its last status change): what an age limit bounds.
  DateTimeBound LastChangeBefore() const { return lastChangeBefore_; }

  void SetCreatedBefore(DateTimeBound value) { createdBefore_ = value; }
  void SetCreatedAfter(DateTimeBound value) { createdAfter_ = value; }
  void SetModifiedBefore(DateTimeBound value) { modifiedBefore_ = value; }
  void SetModifiedAfter(DateTimeBound value) { modifiedAfter_ = value; }
  void SetAccessedBefore(DateTimeBound value) { accessedBefore_ = value; }
  void SetAccessedAfter(DateTimeBound value) { accessedAfter_ = value; }
  void SetLastChangeBefore(DateTimeBound value) { lastChangeBefore_ = value; }

  // True when no bound is set, so the test needs no time of the entry at all.
  bool AcceptsAll() const {
    return !createdBefore_ && !createdAfter_ && !modifiedBefore_ && !modifiedAfter_ &&
           !accessedBefore_ && !accessedAfter_ && !lastChangeBefore_;
  }

  // Tests the UTC file times against their bounds, creation first, then last write, then last
  // access, then the last change (from `modified` and `changed`, the last status change); the
  // first that fails rejects. A time without bounds converts nothing.
  bool Matches(const platform::FileTime& created, const platform::FileTime& modified,
               const platform::FileTime& accessed, const platform::FileTime& changed = {}) const;

  // All seven bounds empty.
  void Clear();

 private:
  DateTimeBound createdBefore_;
  DateTimeBound createdAfter_;
  DateTimeBound modifiedBefore_;
  DateTimeBound modifiedAfter_;
  DateTimeBound accessedBefore_;
  DateTimeBound accessedAfter_;
  DateTimeBound lastChangeBefore_;
};

// Whether the local date-time `value` lies within the bounds (both inclusive): a date-alone
// bound compares the date of `value`, a time-alone bound its time of day.
bool TimeStampInRange(const platform::LocalDateTime& value, const DateTimeBound& before,
                      const DateTimeBound& after);

}  // namespace ostrel::search
