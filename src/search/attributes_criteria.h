// Attribute criteria: which attribute bits an entry must carry or lack. Each of the fifteen
// attributes has a status; the statuses are kept as four bit masks so that the test of an entry
// is four mask operations.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ostrel::search {

enum class AttributeStatus : std::uint8_t {
  kIgnore,    // no condition
  kSet,       // the attribute must be set (every attribute at kSet)
  kUnset,     // the attribute must be clear (every attribute at kUnset)
  kAnySet,    // at least one of the attributes at kAnySet must be set
  kAnyUnset,  // at least one of the attributes at kAnyUnset must be clear
};

// The attributes that a status can be given to: the property name and its index. The bit that
// a property governs is 1 shifted left by (index - 1).
struct AttributeProperty {
  const char* name;
  int index;
};
inline constexpr AttributeProperty kAttributeProperties[] = {
    {"Readonly", 1},
    {"Hidden", 2},
    {"System", 3},
    {"Directory", 5},
    {"Archive", 6},
    {"Device", 7},
    {"Normal", 8},
    {"Temporary", 9},
    {"SparseFile", 10},
    {"ReparsePoint", 11},
    {"Compressed", 12},
    {"Offline", 13},
    {"NotContentIndexed", 14},
    {"Encrypted", 15},
    {"Virtual", 17},
};

class AttributesCriteria {
 public:
  // Hidden, System and Directory at AttributeStatus::kUnset, every other attribute at
  // AttributeStatus::kIgnore.
  AttributesCriteria() = default;

  // One reader and one writer serve every property; `index` selects the bit (see above).
  AttributeStatus GetStatus(int index) const;
  // Removes the bit from all four masks, then adds it to the mask of `status` (none for
  // AttributeStatus::kIgnore).
  void SetStatus(int index, AttributeStatus status);

  AttributeStatus Readonly() const { return GetStatus(1); }
  AttributeStatus Hidden() const { return GetStatus(2); }
  AttributeStatus System() const { return GetStatus(3); }
  AttributeStatus Directory() const { return GetStatus(5); }
  AttributeStatus Archive() const { return GetStatus(6); }
  AttributeStatus Device() const { return GetStatus(7); }
  AttributeStatus Normal() const { return GetStatus(8); }
  AttributeStatus Temporary() const { return GetStatus(9); }
  AttributeStatus SparseFile() const { return GetStatus(10); }
  AttributeStatus ReparsePoint() const { return GetStatus(11); }
  AttributeStatus Compressed() const { return GetStatus(12); }
  AttributeStatus Offline() const { return GetStatus(13); }
  AttributeStatus NotContentIndexed() const { return GetStatus(14); }
  AttributeStatus Encrypted() const { return GetStatus(15); }
  AttributeStatus Virtual() const { return GetStatus(17); }

  void SetReadonly(AttributeStatus s) { SetStatus(1, s); }
  void SetHidden(AttributeStatus s) { SetStatus(2, s); }
  void SetSystem(AttributeStatus s) { SetStatus(3, s); }
  void SetDirectory(AttributeStatus s) { SetStatus(5, s); }
  void SetArchive(AttributeStatus s) { SetStatus(6, s); }
  void SetDevice(AttributeStatus s) { SetStatus(7, s); }
  void SetNormal(AttributeStatus s) { SetStatus(8, s); }
  void SetTemporary(AttributeStatus s) { SetStatus(9, s); }
  void SetSparseFile(AttributeStatus s) { SetStatus(10, s); }
  void SetReparsePoint(AttributeStatus s) { SetStatus(11, s); }
  void SetCompressed(AttributeStatus s) { SetStatus(12, s); }
  void SetOffline(AttributeStatus s) { SetStatus(13, s); }
  void SetNotContentIndexed(AttributeStatus s) { SetStatus(14, s); }
  void SetEncrypted(AttributeStatus s) { SetStatus(15, s); }
  void SetVirtual(AttributeStatus s) { SetStatus(17, s); }

  std::uint32_t SetMask() const { return setMask_; }
  std::uint32_t UnsetMask() const { return unsetMask_; }
  std::uint32_t AnySetMask() const { return anySetMask_; }
  std::uint32_t AnyUnsetMask() const { return anyUnsetMask_; }

  // Whether an entry with the attribute bits `attributes` passes: every AttributeStatus::kSet bit
  // set, every AttributeStatus::kUnset bit clear, one of the AttributeStatus::kAnySet bits set
  // (when there are any) and one of the AttributeStatus::kAnyUnset bits clear (when there are any).
  // Bits that no property governs play no part.
  bool Matches(std::uint32_t attributes) const {
    return (attributes & setMask_) == setMask_ && (~attributes & unsetMask_) == unsetMask_ &&
           (anySetMask_ == 0 || (attributes & anySetMask_) != 0) &&
           (anyUnsetMask_ == 0 || (~attributes & anyUnsetMask_) != 0);
  }

  // Every attribute at AttributeStatus::kIgnore (unlike construction): every entry passes.
  void Clear();

 private:
  std::uint32_t setMask_ = 0;
  std::uint32_t unsetMask_ = 0x16;  // Hidden, System, Directory
  std::uint32_t anySetMask_ = 0;
  std::uint32_t anyUnsetMask_ = 0;
};

// The index of the property named `name` (compared without regard to ASCII case), if any.
std::optional<int> FindAttributeProperty(std::string_view name);

}  // namespace ostrel::search
