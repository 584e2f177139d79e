// An entry moved to the Trash, as the deletion layer reports it and the pass's record keeps it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ostrel::platform {

// What a moved entry was when it moved, so that undo puts back that entry and no other: an
// entry the Trash now holds under the name is the same only when all of this matches.
struct EntryIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t modifiedNs = 0;  // modification time, nanoseconds since 1970 (UTC)
  std::uint32_t owner = 0;
  std::uint32_t mode = 0;  // type and permission bits
  bool Known() const { return inode != 0; }
  friend bool operator==(const EntryIdentity&, const EntryIdentity&) = default;
};

// A folder's permissions, owner and times, kept for a folder a pass removed so that undo makes
// it again as it was.
struct FolderState {
  bool known = false;      // false: made with the system's usual mode, owner and times
  std::uint32_t mode = 0;  // permission bits
  std::uint32_t owner = 0;
  std::int64_t accessedNs = 0;
  std::int64_t modifiedNs = 0;
  bool Known() const { return known; }
  friend bool operator==(const FolderState&, const FolderState&) = default;
};

struct TrashedEntry {
  std::string original;   // the full path it had
  std::string trashed;    // where it lies in the Trash (on POSIX "<trash>/files/NAME")
  std::string info;       // its information file ("<trash>/info/NAME.trashinfo"); empty on Windows
  std::int64_t size = 0;  // bytes of a file; 0 for a folder
  bool folder = false;
  EntryIdentity identity;  // unknown in the records of earlier versions
  // The pass that moved it, as its information file names it: what an entry of an earlier
  // version's record, which has no identity, is checked against.
  std::string pass;
  friend bool operator==(const TrashedEntry&, const TrashedEntry&) = default;
};

// What a move to the Trash carries besides the entry.
struct TrashRequest {
  // Written into the entry's information file, so that the pass that moved it can find it again
  // when its record was not brought up to date (a crash in the middle of the pass).
  std::string passId;
  // Called once the entry's place in the Trash is reserved (its information file written) and
  // just before the move: the record names the entry before it moves. False stops the move
  // (the record cannot be written): the entry stays, its information file is removed.
  std::function<bool(const TrashedEntry&)> beforeMove;
};

}  // namespace ostrel::platform
