// The Windows shell's services: type names from the shell's file information, the shell's
// property sheet, and web and mail addresses opened with their registered handler.
#pragma once

#include <string>

#include "platform/shell.h"

namespace ostrel::platform::win32 {

class WindowsShell final : public Shell {
 public:
  WindowsShell() = default;

  // Asks the shell about the file itself (no attributes are passed in its place), so a path
  // that names nothing has no type name.
  std::string FileTypeName(const std::string& path) override;
  void ShowProperties(const std::string& path) override;
  void OpenAddress(const std::string& address) override;
};

}  // namespace ostrel::platform::win32
