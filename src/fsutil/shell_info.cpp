/*
 * Passes a path to platform::Shell, either for the file's type name, cut to a character limit, or
 * to open its property sheet.
 */
#include "fsutil/shell_info.h"

#include "platform/code_page.h"

namespace ostrel::fsutil {

std::string GetFileTypeName(platform::Shell& shell, const std::string& path) {
  std::string name = shell.FileTypeName(path);
  std::size_t end = 0;
  char32_t ch = 0;
  // The loop only counts characters with NextChar; `end` then marks where the kept text stops, so
  // the cut never splits a character.
  for (std::size_t count = 0; count < kMaxTypeNameLength && platform::NextChar(name, end, ch);
       ++count) {
  }
  name.resize(end);
  return name;
}

void ShowFileProperties(platform::Shell& shell, const std::string& path) {
  shell.ShowProperties(path);
}

}  // namespace ostrel::fsutil
