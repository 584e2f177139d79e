// Size criteria: inclusive bounds on an entry's size in bytes; 0 means no bound.
#pragma once

#include <cstdint>

namespace ostrel::search {

class SizeCriteria {
 public:
  std::int64_t Min() const { return min_; }
  std::int64_t Max() const { return max_; }
  void SetMin(std::int64_t value) { min_ = value; }
  void SetMax(std::int64_t value) { max_ = value; }

  bool Matches(std::int64_t size) const {
    return (min_ == 0 || size >= min_) && (max_ == 0 || size <= max_);
  }

  // Both bounds 0.
  void Clear();

 private:
  std::int64_t min_ = 0;
  std::int64_t max_ = 0;
};

}  // namespace ostrel::search
