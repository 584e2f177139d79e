// One row of the Quick clear and Full clear result lists as the list hands it out: a file found
// by the scan, read by the window's list model, the command line and the deletion pass. The row
// is a view into its FileRowList (file_row_list.h): it lives no longer than the list and its next
// change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dir_entry.h"

namespace ostrel::tools {

struct FileRow {
  std::string_view name;                  // the file's name, the row caption
  const std::string* location = nullptr;  // its folder, ending with the separator
  std::string_view typeName;              // the shell's type name, one per extension
  std::int64_t size = 0;                  // bytes
  platform::FileId id;                    // the file the scan's listing saw
  bool checked = true;                    // Full clear's check mark

  // The file the row stands for: its folder followed by its name.
  std::string FullPath() const {
    std::string path;
    path.reserve(location->size() + name.size());
    return path.append(*location).append(name);
  }
  const std::string& Location() const { return *location; }
  std::string_view TypeName() const { return typeName; }
};

}  // namespace ostrel::tools
