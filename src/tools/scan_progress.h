// How far a tool's scan has come, for a progress display outside the window (the command
// line's progress line): the folders entered and the last of them.
#pragma once

#include <cstdint>
#include <string>

namespace ostrel::tools {

struct ScanProgress {
  std::uint64_t folders = 0;
  std::string lastFolder;

  // A batch of the scan arrived: `folders` entered since the last, `last` the newest of them.
  void Add(std::uint64_t entered, const std::string& last) {
    folders += entered;
    if (entered > 0 && !last.empty()) lastFolder = last;
  }
};

}  // namespace ostrel::tools
