// The duplicate finder's result: groups of files with equal content, kept compactly. Every
// path is one entry of a name table (folder index, name in one block of text), each file (one
// device and inode, however many names it has) one small record, and each group only the
// indices it needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dir_entry.h"
#include "platform/duplicate_files.h"

namespace ostrel::tools {

// The paths of a scan: folders once each, names in one block.
class PathTable {
 public:
  // Adds `name` in `folder` (ending with the separator); returns its index.
  std::uint32_t Add(std::string_view folder, std::string_view name);
  std::string Path(std::uint32_t index) const;
  std::string_view Folder(std::uint32_t index) const { return folders_[entries_[index].folder]; }
  std::size_t Size() const { return entries_.size(); }
  // Gives back the memory of names that were added but are no longer wanted (none is lost).
  void ShrinkToFit();

 private:
  struct Entry {
    std::uint32_t folder;
    std::uint32_t offset;
    std::uint32_t length;
  };
  std::vector<std::string> folders_;
  std::string names_;
  std::vector<Entry> entries_;
};

// The 128-bit hash of a file's content (XXH3-128).
struct ContentHash {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  friend bool operator==(const ContentHash&, const ContentHash&) = default;
  friend auto operator<=>(const ContentHash&, const ContentHash&) = default;
  std::string Hex() const;
};

// One name of a group's file.
struct GroupName {
  std::uint32_t path;  // in the scan's PathTable
  std::uint16_t file;  // which of the group's files it names
  bool reference;      // inside a reference folder: never selected
  bool selected;       // chosen for the action
};

// One file of a group: one device and inode.
struct GroupFile {
  platform::FileId id;
  platform::FileTime modified;
};

struct DuplicateGroup {
  std::int64_t size = 0;
  ContentHash hash;
  // True for the group of empty files: listed, never selected, never acted upon (an empty
  // file holds no space, and is often a marker some program needs).
  bool empty = false;
  std::vector<GroupFile> files;
  // The names, ordered by file: the names of one file (hard links) follow each other.
  std::vector<GroupName> names;

  // The bytes the selected names free: the size of each file all of whose names are selected.
  std::int64_t FreedBytes() const;
  // Whether a name stays that is not selected (the group keeps a copy).
  bool KeepsACopy() const;
};

struct DuplicateResult {
  PathTable paths;
  std::vector<DuplicateGroup> groups;  // by size, largest first; the empty files' group last
  std::uint64_t filesSeen = 0;         // regular files the walk reported
  std::uint64_t filesHashed = 0;       // files whose content was read
  std::uint64_t bytesHashed = 0;
  std::uint64_t unreadable = 0;  // candidates that could not be read (left out)
  bool stopped = false;

  platform::ScannedFile Scanned(const DuplicateGroup& group, const GroupName& name) const;
};

}  // namespace ostrel::tools
