// The rows of Quick clear and Full clear, stored compactly: one folder may hold a million files,
// and the list, the scan's batches and the deletion pass all live in one process.
//
// Per row there is one fixed record of 8 bytes (folder, check mark, where the rest lies) and a
// slot in a shared arena of blocks with the row's type, size, file index and name, each number in
// as few bytes as it needs (an empty file's size takes one). Folders (with their device) and type
// names are each stored once, in tables of the list. Nothing that can be computed is stored: the
// full path is the folder followed by the name, the device the folder's. Records are kept in
// fixed chunks and slots in blocks, so a growing list never copies what it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dir_entry.h"
#include "platform/index_iterator.h"
#include "platform/slot_arena.h"
#include "tools/file_row.h"

namespace ostrel::tools {

// The keys the list sorts by: the window's columns.
enum class FileRowKey { kName, kLocation, kType, kSize };

class FileRowList {
 public:
  using value_type = FileRow;
  using reference = FileRow;  // rows are handed out as views
  using size_type = std::size_t;

  FileRowList() = default;
  FileRowList(FileRowList&&) noexcept = default;
  FileRowList& operator=(FileRowList&&) noexcept = default;
  FileRowList(const FileRowList&) = delete;
  FileRowList& operator=(const FileRowList&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  FileRow operator[](std::size_t index) const;
  FileRow front() const { return (*this)[0]; }
  FileRow back() const { return (*this)[size_ - 1]; }

  // Appends a row of the file `location` + `name` (location ends with the separator). Rows of
  // one folder added one after another share its text.
  void Add(std::string_view location, std::string_view name, std::string_view typeName,
           std::int64_t size, const platform::FileId& id, bool checked = true);
  // Appends a copy of `row` (of this or another list).
  void push_back(const FileRow& row) {
    Add(row.Location(), row.name, row.typeName, row.size, row.id, row.checked);
  }
  // Moves every row of `other` onto the end of this list, in their order; `other` is left empty.
  void Append(FileRowList&& other);

  void SetChecked(std::size_t index, bool checked);

  // Puts the rows in the order of `key` (names and texts as folder listings order names; sizes
  // by number), descending when asked; rows that tie keep their order.
  void SortBy(FileRowKey key, bool descending = false);

  // Drops the rows for which `drop(row)` holds, asked in list order; the others keep their order.
  template <typename Drop>
  void EraseIf(Drop drop) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      if (!drop((*this)[i])) RecordAt(kept++) = RecordAt(i);
    }
    Shrink(kept);
  }

  // Forgets every row and gives the memory back.
  void clear() { *this = FileRowList(); }

  // The tables' sizes: folder texts and type names stored.
  std::size_t FolderCount() const { return folders_.size(); }
  std::size_t TypeNameCount() const { return types_.size(); }
  // The arena blocks holding the names.
  std::size_t BlockCount() const { return arena_.BlockCount(); }

  using Iterator = platform::IndexIterator<FileRowList, FileRow>;
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size_}; }

 private:
  // The fixed part of a row. `slot` locates the rest in the arena:
  // type index, size, file index, the name's length, each as a variable-length number, then the
  // name. `folder` is the folder's index with the check mark in its top bit.
  struct Record {
    std::uint32_t slot;
    std::uint32_t folder;
  };
  struct Slot {
    std::uint32_t type = 0;
    std::int64_t size = 0;
    std::uint64_t index = 0;
    std::string_view name;
  };
  struct Folder {
    std::string path;
    std::uint64_t device = 0;
  };
  static constexpr unsigned kChunkBits = 13;  // 8192 records, 64 KB, per chunk
  static constexpr std::uint32_t kChecked = 0x80000000u;

  Record& RecordAt(std::size_t index) {
    return chunks_[index >> kChunkBits][index & ((std::size_t{1} << kChunkBits) - 1)];
  }
  const Record& RecordAt(std::size_t index) const {
    return chunks_[index >> kChunkBits][index & ((std::size_t{1} << kChunkBits) - 1)];
  }
  Record& NewRecord();
  // Keeps the first `count` records, giving back the chunks no longer used.
  void Shrink(std::size_t count);
  std::uint32_t FolderIndex(std::string_view location, std::uint64_t device);
  std::uint32_t TypeIndex(std::string_view typeName);
  std::uint32_t StoreSlot(const Slot& slot);
  Slot ReadSlot(std::uint32_t slot) const;

  std::size_t size_ = 0;
  std::vector<std::unique_ptr<Record[]>> chunks_;
  platform::SlotArena arena_;
  std::vector<Folder> folders_;
  // Each type name once; types_[i] points at its key, which the map never moves.
  std::map<std::string, std::uint32_t, std::less<>> typeIndex_;
  std::vector<const std::string*> types_;
};

// A list of a million rows grows without ever moving the rows it holds.
using FileRows = FileRowList;

}  // namespace ostrel::tools
