#include "search/attributes_criteria.h"

namespace ostrel::search {
namespace {

std::uint32_t BitOf(int index) {
  return std::uint32_t{1} << (index - 1);
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

TFileAttributeStatus TAttributesCriteria::GetStatus(int index) const {
  const std::uint32_t bit = BitOf(index);
  if (setMask_ & bit) return fsSet;
  if (unsetMask_ & bit) return fsUnset;
  if (anySetMask_ & bit) return fsAnySet;
  if (anyUnsetMask_ & bit) return fsAnyUnset;
  return fsIgnore;
}

void TAttributesCriteria::SetStatus(int index, TFileAttributeStatus status) {
  const std::uint32_t bit = BitOf(index);
  setMask_ &= ~bit;
  unsetMask_ &= ~bit;
  anySetMask_ &= ~bit;
  anyUnsetMask_ &= ~bit;
  switch (status) {
    case fsSet:
      setMask_ |= bit;
      break;
    case fsUnset:
      unsetMask_ |= bit;
      break;
    case fsAnySet:
      anySetMask_ |= bit;
      break;
    case fsAnyUnset:
      anyUnsetMask_ |= bit;
      break;
    case fsIgnore:
      break;
  }
}

void TAttributesCriteria::Clear() {
  setMask_ = 0;
  unsetMask_ = 0;
  anySetMask_ = 0;
  anyUnsetMask_ = 0;
}

void TAttributesCriteria::Assign(const TCustomCriteria& source) {
  const auto* other = dynamic_cast<const TAttributesCriteria*>(&source);
  if (other == nullptr) RejectAssign(source);
  setMask_ = other->setMask_;
  unsetMask_ = other->unsetMask_;
  anySetMask_ = other->anySetMask_;
  anyUnsetMask_ = other->anyUnsetMask_;
}

std::optional<int> FindAttributeProperty(std::string_view name) {
  for (const auto& property : kAttributeProperties) {
    std::string_view candidate = property.name;
    if (candidate.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      same = AsciiLower(candidate[i]) == AsciiLower(name[i]);
    }
    if (same) return property.index;
  }
  return std::nullopt;
}

}  // namespace ostrel::search
