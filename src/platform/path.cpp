#include "platform/path.h"

namespace ostrel::platform {

std::string WithTrailingSeparator(std::string_view path) {
  std::string result(path);
  if (!result.empty() && result.back() != kPathSeparator) result += kPathSeparator;
  return result;
}

std::string WithoutTrailingSeparator(std::string_view path) {
  std::size_t end = path.size();
  while (end > 0 && path[end - 1] == kPathSeparator) --end;
#ifdef _WIN32
  // "C:\" is a root; "C:" alone names the current folder of the drive, so keep the separator.
  if (end == 2 && path.size() > 2 && path[1] == ':') return std::string(path.substr(0, 3));
#endif
  if (end == 0 && !path.empty()) return std::string(1, kPathSeparator);
  return std::string(path.substr(0, end));
}

}  // namespace ostrel::platform
