// Attribute criteria: which attribute bits an entry must carry or lack. Each of the fifteen
// attributes has a status; the statuses are kept as four bit masks so that the test of an entry
// is four mask operations.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "search/custom_criteria.h"

namespace ostrel::search {

enum TFileAttributeStatus : std::uint8_t {
  fsIgnore,    // no condition
  fsSet,       // the attribute must be set (every attribute at fsSet)
  fsUnset,     // the attribute must be clear (every attribute at fsUnset)
  fsAnySet,    // at least one of the attributes at fsAnySet must be set
  fsAnyUnset,  // at least one of the attributes at fsAnyUnset must be clear
};

// The attributes that a status can be given to: the property name and its index. The bit that
// a property governs is 1 shifted left by (index - 1).
struct TAttributeProperty {
  const char* name;
  int index;
};
inline constexpr TAttributeProperty kAttributeProperties[] = {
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

class TAttributesCriteria : public TCustomCriteria {
 public:
  // Hidden, System and Directory at fsUnset, every other attribute at fsIgnore.
  TAttributesCriteria() = default;

  // One reader and one writer serve every property; `index` selects the bit (see above).
  TFileAttributeStatus GetStatus(int index) const;
  // Removes the bit from all four masks, then adds it to the mask of `status` (none for
  // fsIgnore).
  void SetStatus(int index, TFileAttributeStatus status);

  TFileAttributeStatus Readonly() const { return GetStatus(1); }
  TFileAttributeStatus Hidden() const { return GetStatus(2); }
  TFileAttributeStatus System() const { return GetStatus(3); }
  TFileAttributeStatus Directory() const { return GetStatus(5); }
  TFileAttributeStatus Archive() const { return GetStatus(6); }
  TFileAttributeStatus Device() const { return GetStatus(7); }
  TFileAttributeStatus Normal() const { return GetStatus(8); }
  TFileAttributeStatus Temporary() const { return GetStatus(9); }
  TFileAttributeStatus SparseFile() const { return GetStatus(10); }
  TFileAttributeStatus ReparsePoint() const { return GetStatus(11); }
  TFileAttributeStatus Compressed() const { return GetStatus(12); }
  TFileAttributeStatus Offline() const { return GetStatus(13); }
  TFileAttributeStatus NotContentIndexed() const { return GetStatus(14); }
  TFileAttributeStatus Encrypted() const { return GetStatus(15); }
  TFileAttributeStatus Virtual() const { return GetStatus(17); }

  void SetReadonly(TFileAttributeStatus s) { SetStatus(1, s); }
  void SetHidden(TFileAttributeStatus s) { SetStatus(2, s); }
  void SetSystem(TFileAttributeStatus s) { SetStatus(3, s); }
  void SetDirectory(TFileAttributeStatus s) { SetStatus(5, s); }
  void SetArchive(TFileAttributeStatus s) { SetStatus(6, s); }
  void SetDevice(TFileAttributeStatus s) { SetStatus(7, s); }
  void SetNormal(TFileAttributeStatus s) { SetStatus(8, s); }
  void SetTemporary(TFileAttributeStatus s) { SetStatus(9, s); }
  void SetSparseFile(TFileAttributeStatus s) { SetStatus(10, s); }
  void SetReparsePoint(TFileAttributeStatus s) { SetStatus(11, s); }
  void SetCompressed(TFileAttributeStatus s) { SetStatus(12, s); }
  void SetOffline(TFileAttributeStatus s) { SetStatus(13, s); }
  void SetNotContentIndexed(TFileAttributeStatus s) { SetStatus(14, s); }
  void SetEncrypted(TFileAttributeStatus s) { SetStatus(15, s); }
  void SetVirtual(TFileAttributeStatus s) { SetStatus(17, s); }

  std::uint32_t SetMask() const { return setMask_; }
  std::uint32_t UnsetMask() const { return unsetMask_; }
  std::uint32_t AnySetMask() const { return anySetMask_; }
  std::uint32_t AnyUnsetMask() const { return anyUnsetMask_; }

  // Whether an entry with the attribute bits `attributes` passes: every fsSet bit set, every
  // fsUnset bit clear, one of the fsAnySet bits set (when there are any) and one of the
  // fsAnyUnset bits clear (when there are any). Bits that no property governs play no part.
  bool Matches(std::uint32_t attributes) const {
    return (attributes & setMask_) == setMask_ && (~attributes & unsetMask_) == unsetMask_ &&
           (anySetMask_ == 0 || (attributes & anySetMask_) != 0) &&
           (anyUnsetMask_ == 0 || (~attributes & anyUnsetMask_) != 0);
  }

  // Every attribute at fsIgnore (unlike construction): every entry passes.
  void Clear() override;
  // Copies the four masks.
  void Assign(const TCustomCriteria& source) override;
  const char* ClassName() const override { return "TAttributesCriteria"; }

 private:
  std::uint32_t setMask_ = 0;
  std::uint32_t unsetMask_ = 0x16;  // Hidden, System, Directory
  std::uint32_t anySetMask_ = 0;
  std::uint32_t anyUnsetMask_ = 0;
};

// The index of the property named `name` (compared without regard to ASCII case), if any.
std::optional<int> FindAttributeProperty(std::string_view name);

}  // namespace ostrel::search
