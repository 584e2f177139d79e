// The Windows shell's services: type names from the shell's file information, the shell's
// property sheet, and web and mail addresses opened with their registered handler.
#pragma once

#include <functional>
#include <string>

#include "platform/shell.h"

namespace ostrel::platform::win32 {

class WindowsShell final : public Shell {
 public:
  // What the shell is asked to run: a verb ("properties"; empty for the handler's default
  // action) on a file or an address. Tests pass a recorder instead of the system's shell.
  using Execute = std::function<void(const std::string& verb, const std::string& target)>;

  WindowsShell();
  explicit WindowsShell(Execute execute);

  // Asks the shell about the file itself (no attributes are passed in its place), so a path
  // that names nothing has no type name.
  std::string FileTypeName(const std::string& path) override;
  void ShowProperties(const std::string& path) override;
  void OpenAddress(const std::string& address) override;

 private:
  Execute execute_;
};

}  // namespace ostrel::platform::win32
