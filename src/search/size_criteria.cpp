#include "search/size_criteria.h"

namespace ostrel::search {

void TSizeCriteria::Clear() {
  min_ = 0;
  max_ = 0;
}

void TSizeCriteria::Assign(const TCustomCriteria& source) {
  const auto* other = dynamic_cast<const TSizeCriteria*>(&source);
  if (other == nullptr) RejectAssign(source);
  min_ = other->min_;
  max_ = other->max_;
}

}  // namespace ostrel::search
