// One entry of a folder listing, with what the search engine and the tools read of it.
#pragma once

#include <cstdint>
#include <string>

namespace ostrel::platform {

// A point in time in UTC: seconds and nanoseconds since 1970-01-01 00:00:00.
struct FileTime {
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;

  friend bool operator==(const FileTime&, const FileTime&) = default;
};

// What tells one file from another while both exist: on POSIX the device and inode numbers, on
// Windows the volume serial number and the file index. All zero: not known.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t index = 0;

  bool Known() const { return device != 0 || index != 0; }
  friend bool operator==(const FileId&, const FileId&) = default;
};

struct DirEntry {
  std::string name;              // the entry's own name, never "." or ".."
  std::uint32_t attributes = 0;  // kAttr* bits of attributes.h
  std::int64_t size = 0;         // bytes; 0 for folders and special files
  FileTime created;              // birth time, or the last status change where none is kept
  FileTime modified;             // last write
  FileTime accessed;             // last access
  FileId id;                     // which file the listing saw; deletion checks it is still there
  // True for a folder that no walk and no removal may enter although it carries the directory
  // bit: on POSIX a symbolic link to a folder or the root of another mounted file system.
  bool noDescend = false;
  // The last status change (POSIX ctime: also when the file was made, unpacked, renamed or
  // its permissions changed); on Windows the creation time, which a copy or an unpacking sets.
  FileTime changed;
  // A file of a program's live data beside ordinary files (live_data.h: an SQLite database
  // with its companions).
  bool liveData = false;
};

// When a file last came to be as it is: the newer of its last write and its last status change,
// as systemd-tmpfiles reckons a file's age. A file unpacked today with a date of 2019 is new.
// (The last access is left out: most systems keep it only roughly, and any reader, a backup
// or an indexer, renews it.) What every age limit reads.
inline FileTime LastChange(const FileTime& modified, const FileTime& changed) {
  if (changed.seconds != modified.seconds) {
    return changed.seconds > modified.seconds ? changed : modified;
  }
  return changed.nanoseconds > modified.nanoseconds ? changed : modified;
}

}  // namespace ostrel::platform
