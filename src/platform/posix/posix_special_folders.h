// The special folders of a POSIX desktop, from the XDG rules and the environment; see
// special_folders.h for the table. Every answer is read afresh, so a test can point HOME and
// the XDG variables elsewhere.
#pragma once

#include "platform/special_folders.h"

namespace ostrel::platform::posix {

class PosixSpecialFolders final : public SpecialFolders {
 public:
  std::string ShellFolderValue(bool common, std::string_view valueName) override;
  std::string WindowsFolder() override;
  std::string SystemFolder() override;
  std::string TempFolder() override;
  std::string SystemTempFolder() override;
};

}  // namespace ostrel::platform::posix
