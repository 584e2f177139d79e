// The entries of one folder listing, stored compactly: a folder may hold a million entries, and
// the walk keeps one listing per open folder plus a window of listings read ahead.
//
// Per entry there is one fixed record of 8 bytes (attributes, where the rest lies) and a slot in
// a shared arena with the size and file index (each in as few bytes as it needs), the name, and
// only what differs from the usual: the device where it is not the listing's own (a mount
// point), and the four times where the listing keeps times at all. Nothing that can be
// computed from these is stored: no sort key, no path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/dir_entry.h"
#include "platform/index_iterator.h"
#include "platform/live_data.h"
#include "platform/slot_arena.h"

namespace ostrel::platform {

// The order of names in every folder listing: by the names' characters in upper case, as NTFS
// compares names, ties broken by the exact bytes. Negative, zero or positive as for compare.
int CompareNames(std::string_view a, std::string_view b);

// One entry of a DirListing as the listing hands it out: the name points into the listing, so
// the view lives no longer than the listing and its next change.
struct ListedEntry {
  std::string_view name;
  std::uint32_t attributes = 0;
  std::int64_t size = 0;
  FileTime created;
  FileTime modified;
  FileTime accessed;
  FileId id;
  bool noDescend = false;
  FileTime changed;
  bool liveData = false;

  ListedEntry() = default;
  // An entry of a stand-in's own reads as a listed one (the name still belongs to `entry`).
  ListedEntry(const DirEntry& entry)  // NOLINT(google-explicit-constructor)
      : name(entry.name),
        attributes(entry.attributes),
        size(entry.size),
        created(entry.created),
        modified(entry.modified),
        accessed(entry.accessed),
        id(entry.id),
        noDescend(entry.noDescend),
        changed(entry.changed),
        liveData(entry.liveData) {}

  // An owning copy.
  DirEntry ToDirEntry() const;
};

class DirListing {
 public:
  // With `keepTimes` false the four times are not stored (they read as zero): a walk that
  // neither tests nor reports times saves 48 bytes per entry.
  explicit DirListing(bool keepTimes = true) : keepTimes_(keepTimes) {}
  DirListing(DirListing&&) noexcept = default;
  DirListing& operator=(DirListing&&) noexcept = default;
  DirListing(const DirListing&) = delete;
  DirListing& operator=(const DirListing&) = delete;

  bool KeepsTimes() const { return keepTimes_; }
  // For the next entries added; a listing fills it in before clearing, so set it first.
  void SetKeepTimes(bool keep) { keepTimes_ = keep; }

  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  ListedEntry operator[](std::size_t index) const;
  ListedEntry front() const { return (*this)[0]; }
  ListedEntry back() const { return (*this)[records_.size() - 1]; }
  // Only the name of entry `index`, without decoding the rest.
  std::string_view NameAt(std::size_t index) const;

  // Forgets every entry and gives their memory back; KeepsTimes stays.
  void clear();
  // The program's store that the listed folder is (live_data.h); kNone for most folders.
  LiveDataStore Store() const { return store_; }
  void SetStore(LiveDataStore store) { store_ = store; }
  // Marks entry `index` as a file of a program's live data (ListedEntry::liveData).
  void MarkLiveData(std::size_t index);
  // The index of the entry named exactly `name` in a sorted listing; size() when none is.
  std::size_t IndexOf(std::string_view name) const;
  // Appends a copy of `entry` (its name is copied into the listing).
  void Add(const ListedEntry& entry);
  // Puts the entries in name order (CompareNames). Listings of the platform's backends come
  // sorted; a stand-in may add its entries in an order of its own.
  void SortByName();
  // Drops the entries for which `drop(entry)` holds; the others keep their order.
  template <typename Drop>
  void EraseIf(Drop drop) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < records_.size(); ++i) {
      if (!drop((*this)[i])) records_[kept++] = records_[i];
    }
    records_.resize(kept);
  }

  using Iterator = IndexIterator<DirListing, ListedEntry>;
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, records_.size()}; }

 private:
  // The fixed part of an entry; `slot` locates the rest in the arena.
  struct Record {
    std::uint32_t slot;
    std::uint32_t attributes;
  };
  // Where the name starts in `slot`, with its length.
  std::string_view NameOfSlot(std::uint32_t slot) const;

  bool keepTimes_ = true;
  bool deviceSet_ = false;
  LiveDataStore store_ = LiveDataStore::kNone;
  std::uint64_t device_ = 0;  // the device of the first entry: every other entry's by default
  std::vector<Record> records_;
  SlotArena arena_;
};

}  // namespace ostrel::platform
