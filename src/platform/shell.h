// The desktop shell's services. The plain backend works without a window system; the desktop
// program registers its own (Qt-based) implementation in its place.
#pragma once

#include <string>

namespace ostrel::platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // The shell's description of the file's type ("Text document"), at most 80 characters;
  // empty when the shell has none.
  virtual std::string FileTypeName(const std::string& path) = 0;
  // Opens the property sheet of a file or folder; nothing is reported on failure.
  virtual void ShowProperties(const std::string& path) = 0;
  // Opens a web or mail address with the desktop's handler; nothing is reported on failure.
  virtual void OpenAddress(const std::string& address) = 0;
};

}  // namespace ostrel::platform
