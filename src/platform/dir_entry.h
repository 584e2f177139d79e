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
  // What the system reports as the size of any kind of entry (a folder's own, a link's target
  // length): `size` for a regular file. What a usage count adds up as the apparent size.
  std::int64_t apparent = 0;
  std::int64_t allocated = 0;  // bytes the entry takes on its drive (blocks); a folder's own too
  std::uint32_t links = 1;       // names of the file (hard links); 1 where not known
  // True for a folder that no walk and no removal may enter although it carries the directory
  // bit: on POSIX a symbolic link to a folder or the root of another mounted file system.
  bool noDescend = false;
};

}  // namespace ostrel::platform
