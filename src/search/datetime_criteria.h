// Time-stamp criteria: bounds on an entry's creation, last write and last access times. A bound
// is a local date-time value (days since 30 December 1899); 0 means no bound. A bound with no
// fraction is a date alone and takes in the whole of its day, a bound with no integral part is a
// time of day alone and holds on every day, anything else is a point in time.
#pragma once

#include "platform/dir_entry.h"

namespace ostrel::search {

class DateTimeCriteria {
 public:
  double CreatedBefore() const { return createdBefore_; }
  double CreatedAfter() const { return createdAfter_; }
  double ModifiedBefore() const { return modifiedBefore_; }
  double ModifiedAfter() const { return modifiedAfter_; }
  double AccessedBefore() const { return accessedBefore_; }
  double AccessedAfter() const { return accessedAfter_; }

  void SetCreatedBefore(double value) { createdBefore_ = value; }
  void SetCreatedAfter(double value) { createdAfter_ = value; }
  void SetModifiedBefore(double value) { modifiedBefore_ = value; }
  void SetModifiedAfter(double value) { modifiedAfter_ = value; }
  void SetAccessedBefore(double value) { accessedBefore_ = value; }
  void SetAccessedAfter(double value) { accessedAfter_ = value; }

  // True when no bound is set, so the test needs no time of the entry at all.
  bool AcceptsAll() const {
    return createdBefore_ == 0 && createdAfter_ == 0 && modifiedBefore_ == 0 &&
           modifiedAfter_ == 0 && accessedBefore_ == 0 && accessedAfter_ == 0;
  }

  // Tests the three UTC file times against their bounds, creation first, then last write, then
  // last access; the first pair that fails rejects. A pair without bounds converts nothing.
  bool Matches(const platform::FileTime& created, const platform::FileTime& modified,
               const platform::FileTime& accessed) const;

  // All six bounds 0.
  void Clear();

 private:
  double createdBefore_ = 0;
  double createdAfter_ = 0;
  double modifiedBefore_ = 0;
  double modifiedAfter_ = 0;
  double accessedBefore_ = 0;
  double accessedAfter_ = 0;
};

// Whether the local date-time `value` lies within the bounds (both inclusive, 0 = none): a
// date-alone bound compares the date of `value`, a time-alone bound its time of day.
bool TimeStampInRange(double value, double before, double after);

}  // namespace ostrel::search
