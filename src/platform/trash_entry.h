// An entry moved to the Trash, as the deletion layer reports it and the pass's record keeps it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ostrel::platform {

struct TrashedEntry {
  std::string original;   // the full path it had
  std::string trashed;    // where it lies in the Trash (on POSIX "<trash>/files/NAME")
  std::string info;       // its information file ("<trash>/info/NAME.trashinfo"); empty on Windows
  std::int64_t size = 0;  // bytes of a file; 0 for a folder
  bool folder = false;
  friend bool operator==(const TrashedEntry&, const TrashedEntry&) = default;
};

// What a move to the Trash carries besides the entry.
struct TrashRequest {
  // Written into the entry's information file, so that the pass that moved it can find it again
  // when its record was not brought up to date (a crash in the middle of the pass).
  std::string passId;
  // Called once the entry's place in the Trash is reserved and just before the move, so that a
  // record can learn of the Trash folder before anything lands in it.
  std::function<void(const TrashedEntry&)> beforeMove;
};

}  // namespace ostrel::platform
