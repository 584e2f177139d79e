// What the deletion layer offers the duplicate finder: reading a file's content at any offset
// with its identity, and disposing of one copy of a file whose content another copy keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dir_entry.h"

namespace ostrel::platform {

// A file opened for reading at any offset, with what tells it from other files.
class ContentReader {
 public:
  virtual ~ContentReader() = default;
  // Reads up to `capacity` bytes at `offset`; the count read, 0 at the end, -1 on a failure.
  virtual std::ptrdiff_t ReadAt(char* buffer, std::size_t capacity, std::int64_t offset) = 0;
  // The file's identity (device and inode; volume serial and file index), size and last
  // write, as they were when it was opened.
  virtual FileId Id() const = 0;
  virtual std::int64_t Size() const = 0;
  virtual FileTime Modified() const = 0;
  // Where the file's first block lies on its disk, where the file system tells it (FIEMAP);
  // 0 when it does not. Reading files in this order spares a spinning disk its seeks.
  virtual std::uint64_t DiskOffset() { return 0; }
};

// One copy of a file as a scan saw it. A copy that no longer matches (another file at the
// path, another size or last write) is changed and kept.
struct ScannedFile {
  std::string path;
  FileId id;
  std::int64_t size = 0;
  FileTime modified;
};

// What becomes of a duplicate whose content the kept copy holds.
enum class DuplicateStep : std::uint8_t {
  kDelete,    // deleted
  kTrash,     // moved to the Trash
  kHardLink,  // replaced by a hard link to the kept copy (one file, two names from then on)
  kClone,     // its blocks shared with the kept copy's (reflink): two files, one copy of data
};

// Whether two files may become one by a hard link: the same file system, owner, group, mode
// and extended attributes (the access control lists among them), so that neither name gains or
// loses anything by it.
enum class LinkFit : std::uint8_t {
  kFits,
  kOtherFileSystem,
  kOtherOwnerOrMode,
  kOtherAttributes,
  kUnknown
};

}  // namespace ostrel::platform
