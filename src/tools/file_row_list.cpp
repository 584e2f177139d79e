/*
 * Stores Quick clear and Full clear rows compactly and rebuilds them on demand. Add and Append
 * turn each row into an 8-byte record in a fixed chunk, plus a slot of variable-length numbers and
 * the name in the arena; the folder and the type name go into shared tables. operator[] rebuilds a
 * FileRow view from the record, the folder table and the decoded slot. A record holds its slot
 * only as an arena offset, so SortBy, EraseIf and Shrink can move records freely while slots stay
 * where they were written.
 */
#include "tools/file_row_list.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "platform/dir_listing.h"

namespace ostrel::tools {
namespace {

using platform::GetVarint;
using platform::PutVarint;
using platform::VarintBytes;

}  // namespace

FileRow FileRowList::operator[](std::size_t index) const {
  const Record& record = RecordAt(index);
  // The top bit of `folder` is the check mark, so it is masked off before indexing. The returned
  // view points into folders_, types_ and the arena, so it is good only until the list next
  // changes.
  const Folder& folder = folders_[record.folder & ~kChecked];
  const Slot slot = ReadSlot(record.slot);
  FileRow row;
  row.name = slot.name;
  row.location = &folder.path;
  row.typeName = *types_[slot.type];
  row.size = slot.size;
  // No device is stored per row: it comes from the folder, and the file index comes from the slot.
  row.id = {folder.device, slot.index};
  row.checked = (record.folder & kChecked) != 0;
  return row;
}

void FileRowList::Add(std::string_view location, std::string_view name, std::string_view typeName,
                      std::int64_t size, const platform::FileId& id, bool checked) {
  const std::uint32_t folder = FolderIndex(location, id.device);
  const std::uint32_t slot = StoreSlot({TypeIndex(typeName), size, id.index, name});
  Record& record = NewRecord();
  // FolderIndex refuses any index that would reach kChecked, so the check bit never overlaps a
  // folder index.
  record = {slot, folder | (checked ? kChecked : 0)};
}

void FileRowList::Append(FileRowList&& other) {
  // When this list is empty, the other list is moved in whole with its tables; clearing it
  // afterwards leaves it empty rather than moved-from.
  if (other.empty()) return;
  if (empty()) {
    *this = std::move(other);
    other.clear();
    return;
  }
  // The other list's folders and types, as indexes of this one.
  std::vector<std::uint32_t> folders(other.folders_.size());
  for (std::size_t i = 0; i < folders.size(); ++i) {
    // FolderIndex only reuses this list's last folder. If this list ends with "/a/" and the
    // other's folders are "/a/" and "/b/", the first maps to the last index and "/b/" gets a new
    // one.
    folders[i] = FolderIndex(other.folders_[i].path, other.folders_[i].device);
  }
  std::vector<std::uint32_t> types(other.types_.size());
  for (std::size_t i = 0; i < types.size(); ++i) types[i] = TypeIndex(*other.types_[i]);
  for (std::size_t i = 0; i < other.size_; ++i) {
    const Record& from = other.RecordAt(i);
    // Each slot is written again into this arena, because offsets belong to the other list's
    // arena; its name view is copied before other.clear() frees it.
    Slot slot = other.ReadSlot(from.slot);
    slot.type = types[slot.type];
    const std::uint32_t stored = StoreSlot(slot);
    Record& record = NewRecord();
    record = {stored, folders[from.folder & ~kChecked] | (from.folder & kChecked)};
  }
  other.clear();
}

void FileRowList::SetChecked(std::size_t index, bool checked) {
  // An index past the end is ignored.
  if (index >= size_) return;
  std::uint32_t& folder = RecordAt(index).folder;
  folder = checked ? (folder | kChecked) : (folder & ~kChecked);
}

void FileRowList::SortBy(FileRowKey key, bool descending) {
  // An order of indexes (4 bytes per row) is sorted, then the records are laid out in it.
  std::vector<std::uint32_t> order(size_);
  std::iota(order.begin(), order.end(), 0u);
  auto compare = [&](std::uint32_t a, std::uint32_t b) {
    const FileRow x = (*this)[a];
    const FileRow y = (*this)[b];
    switch (key) {
      case FileRowKey::kName:
        return platform::CompareNames(x.name, y.name);
      case FileRowKey::kLocation:
        return platform::CompareNames(x.Location(), y.Location());
      case FileRowKey::kType:
        return platform::CompareNames(x.typeName, y.typeName);
      case FileRowKey::kSize:
        return x.size < y.size ? -1 : (x.size > y.size ? 1 : 0);
    }
    return 0;
  };
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const int c = compare(a, b);
    // Ties compare as 0, which is false both ways, so stable_sort keeps their order in either
    // direction.
    return descending ? c > 0 : c < 0;
  });
  // Each cycle of the permutation is followed once: record i takes record order[i].
  std::vector<bool> placed(size_, false);
  for (std::size_t start = 0; start < size_; ++start) {
    if (placed[start]) continue;
    // For example, order [2,0,1] from start 0: first=R0, slot 0 takes R2, slot 2 takes R1, then
    // order[1] is 0, so slot 1 takes first. The result is [R2,R0,R1].
    const Record first = RecordAt(start);
    std::size_t at = start;
    while (order[at] != start) {
      RecordAt(at) = RecordAt(order[at]);
      placed[at] = true;
      at = order[at];
    }
    RecordAt(at) = first;
    placed[at] = true;
  }
}

FileRowList::Record& FileRowList::NewRecord() {
  // A new chunk of 8192 records is added only when every chunk is full. For example, at size_
  // 8192, 8192>>13 is 1, which is not below one chunk.
  if ((size_ >> kChunkBits) >= chunks_.size()) {
    chunks_.push_back(std::make_unique<Record[]>(std::size_t{1} << kChunkBits));
  }
  return RecordAt(size_++);
}

void FileRowList::Shrink(std::size_t count) {
  size_ = count;
  // This rounds up: a count of 8193 keeps two chunks. Arena slots of dropped rows stay allocated;
  // only a count of 0 gives everything back through clear.
  const std::size_t chunksUsed = (count + (std::size_t{1} << kChunkBits) - 1) >> kChunkBits;
  chunks_.resize(chunksUsed);
  if (count == 0) clear();
}

std::uint32_t FileRowList::FolderIndex(std::string_view location, std::uint64_t device) {
  // The rows of a scan come folder by folder: only the last folder is worth comparing with.
  if (!folders_.empty() && folders_.back().device == device && folders_.back().path == location) {
    return static_cast<std::uint32_t>(folders_.size() - 1);
  }
  // With kChecked as the limit, folder indexes stay below 2^31.
  if (folders_.size() >= kChecked) throw std::length_error("too many folders in a row list");
  folders_.push_back({std::string(location), device});
  return static_cast<std::uint32_t>(folders_.size() - 1);
}

std::uint32_t FileRowList::TypeIndex(std::string_view typeName) {
  // std::less<> lets the string_view be looked up without building a string; types_ keeps a
  // pointer to the map's key.
  auto it = typeIndex_.find(typeName);
  if (it == typeIndex_.end()) {
    it = typeIndex_.emplace(std::string(typeName), static_cast<std::uint32_t>(types_.size())).first;
    types_.push_back(&it->first);
  }
  return it->second;
}

std::uint32_t FileRowList::StoreSlot(const Slot& slot) {
  // A size is never negative; one that were would still read back, in ten bytes.
  const auto size = static_cast<std::uint64_t>(slot.size);
  // The total is computed first so that Allocate hands out one contiguous range. The write order
  // here must match the read order in ReadSlot.
  const std::size_t bytes = VarintBytes(slot.type) + VarintBytes(size) + VarintBytes(slot.index) +
                            VarintBytes(slot.name.size()) + slot.name.size();
  std::uint32_t at = 0;
  // `at` receives the slot's arena offset, which the record stores as its 32-bit `slot`.
  char* out = arena_.Allocate(bytes, at);
  out = PutVarint(PutVarint(PutVarint(PutVarint(out, slot.type), size), slot.index),
                  slot.name.size());
  std::memcpy(out, slot.name.data(), slot.name.size());
  return at;
}

FileRowList::Slot FileRowList::ReadSlot(std::uint32_t at) const {
  const char* in = arena_.At(at);
  Slot slot;
  // GetVarint advances `in`, so the fields are read in the order StoreSlot wrote them; the name
  // view points into the arena itself.
  slot.type = static_cast<std::uint32_t>(GetVarint(in));
  slot.size = static_cast<std::int64_t>(GetVarint(in));
  slot.index = GetVarint(in);
  const std::size_t length = GetVarint(in);
  slot.name = std::string_view(in, length);
  return slot;
}

}  // namespace ostrel::tools
