/*
 * Resets both bounds to 0, which Matches reads as no bound.
 */
#include "search/size_criteria.h"

namespace ostrel::search {

void SizeCriteria::Clear() {
  min_ = 0;
  max_ = 0;
}

}  // namespace ostrel::search
