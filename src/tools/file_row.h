// One row of the Quick clear and Full clear result lists: a file found by the scan, kept as
// plain data that the window's list model reads and the deletion pass works through.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/dir_entry.h"

namespace ostrel::tools {

struct FileRow {
  std::string name;                             // the file's name, the row caption
  std::shared_ptr<const std::string> location;  // its folder, ending with the separator;
                                                // shared by the rows of one folder
  std::shared_ptr<const std::string> typeName;  // the shell's type name, one per extension
  std::int64_t size = 0;                        // bytes
  platform::FileId id;                          // the file the scan's listing saw
  bool checked = true;                          // Full clear's check mark

  // The file the row stands for: its folder followed by its name.
  std::string FullPath() const { return *location + name; }
  const std::string& Location() const { return *location; }
  const std::string& TypeName() const { return *typeName; }
};

// A list of a million rows grows without ever moving the rows it holds.
using FileRows = std::deque<FileRow>;

}  // namespace ostrel::tools
