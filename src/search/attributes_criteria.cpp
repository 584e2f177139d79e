/*
 * Keeps one of five states per attribute, numbered from 1, in four bitmasks: set, unset, any set
 * and any unset, with "ignore" meaning the bit is in none of them. SetStatus clears the bit from
 * all four before setting it in one, so each attribute has at most one state.
 * FindAttributeProperty maps a property name to its index, ignoring ASCII case.
 */
#include "search/attributes_criteria.h"

namespace ostrel::search {
namespace {

// Indexes count from 1, so index 1 gives bit value 1 and index 3 gives 4.
std::uint32_t BitOf(int index) {
  return std::uint32_t{1} << (index - 1);
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

AttributeStatus AttributesCriteria::GetStatus(int index) const {
  const std::uint32_t bit = BitOf(index);
  // The masks are checked in a fixed order, so a bit found in several masks would read as the
  // first of them.
  if (setMask_ & bit) return AttributeStatus::kSet;
  if (unsetMask_ & bit) return AttributeStatus::kUnset;
  if (anySetMask_ & bit) return AttributeStatus::kAnySet;
  if (anyUnsetMask_ & bit) return AttributeStatus::kAnyUnset;
  return AttributeStatus::kIgnore;
}

void AttributesCriteria::SetStatus(int index, AttributeStatus status) {
  const std::uint32_t bit = BitOf(index);
  setMask_ &= ~bit;
  unsetMask_ &= ~bit;
  anySetMask_ &= ~bit;
  anyUnsetMask_ &= ~bit;
  switch (status) {
    case AttributeStatus::kSet:
      setMask_ |= bit;
      break;
    case AttributeStatus::kUnset:
      unsetMask_ |= bit;
      break;
    case AttributeStatus::kAnySet:
      anySetMask_ |= bit;
      break;
    case AttributeStatus::kAnyUnset:
      anyUnsetMask_ |= bit;
      break;
    case AttributeStatus::kIgnore:
      break;
  }
}

void AttributesCriteria::Clear() {
  setMask_ = 0;
  unsetMask_ = 0;
  anySetMask_ = 0;
  anyUnsetMask_ = 0;
}

// Compares ASCII letters without case, so "HIDDEN" matches "Hidden"; the first entry of
// kAttributeProperties that matches wins, and nullopt means no entry has that name.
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
