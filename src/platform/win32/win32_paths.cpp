/*
 * Works on Windows paths as text only, without asking the system. RootLength finds the root of a
 * drive path, a "\\server\share\" path, or either behind a "\\?\" or "\\.\" prefix, through
 * IsDriveRoot and ShareLength. IsEntryName and StaysInsideItsRoot both use EndsWithDotOrBlank to
 * refuse components that the system would trim into another name.
 */
#include "platform/win32/win32_paths.h"

#include <algorithm>

namespace ostrel::platform::win32 {
namespace {

bool IsDriveRoot(std::string_view path) {
  // A letter, a colon and a backslash are all required, so "C:" and the drive-relative "C:x" are
  // no root.
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return false;
  const char letter = path[0];
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

// The end of "server\share\" at the start of `rest`, separator included; 0 when incomplete.
std::size_t ShareLength(std::string_view rest) {
  const std::size_t server = rest.find('\\');
  // Worked example: "srv\share\x" has its first separator at 3 and the next at 9, giving 10. A
  // leading separator, or an empty share as in "srv\\x", gives 0.
  if (server == 0 || server == std::string_view::npos) return 0;
  const std::size_t share = rest.find('\\', server + 1);
  if (share == server + 1) return 0;
  return share == std::string_view::npos ? 0 : share + 1;
}

// The system drops the dots and blanks that end a path's last component, so a name that ends
// with them names another entry ("x." is "x", "..." is the folder itself).
bool EndsWithDotOrBlank(std::string_view part) {
  return !part.empty() && (part.back() == '.' || part.back() == ' ');
}

}  // namespace

std::string WithBackslashes(std::string_view path) {
  std::string result(path);
  std::replace(result.begin(), result.end(), '/', '\\');
  return result;
}

std::size_t RootLength(std::string_view path) {
  if (IsDriveRoot(path)) return 3;
  if (path.substr(0, 4) == "\\\\?\\" || path.substr(0, 4) == "\\\\.\\") {
    const std::string_view rest = path.substr(4);
    // Worked example: "\\?\C:\x" gives 4 + 3 = 7, and "\\?\UNC\srv\share\x" gives 8 + 10 = 18.
    if (IsDriveRoot(rest)) return 7;
    if (rest.size() >= 4 && (rest.substr(0, 4) == "UNC\\" || rest.substr(0, 4) == "unc\\")) {
      const std::size_t share = ShareLength(rest.substr(4));
      return share == 0 ? 0 : 8 + share;
    }
    return 0;
  }
  if (path.substr(0, 2) == "\\\\") {
    const std::size_t share = ShareLength(path.substr(2));
    return share == 0 ? 0 : 2 + share;
  }
  return 0;
}

bool IsEntryName(std::string_view name) {
  return !name.empty() && !EndsWithDotOrBlank(name) &&
         name.find_first_of("\\/:") == std::string_view::npos;
}

bool StaysInsideItsRoot(std::string_view path) {
  const std::string native = WithBackslashes(path);
  std::string_view rest(native);
  rest.remove_prefix(RootLength(rest));
  while (!rest.empty()) {
    const std::size_t separator = rest.find('\\');
    const std::string_view part = rest.substr(0, separator);
    // "." is let through because it stays in the same folder. "..", "x." and "a:b" are refused.
    if (part != "." && (EndsWithDotOrBlank(part) || part.find(':') != std::string_view::npos)) {
      return false;
    }
    if (separator == std::string_view::npos) break;
    rest.remove_prefix(separator + 1);
  }
  return true;
}

std::string WithoutLongPathPrefix(std::string path) {
  // The UNC form is tested first because it also starts with "\\?\". "\\?\UNC\srv\s\x" becomes
  // "\\srv\s\x". A "\\.\" path is left as it is.
  if (path.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + path.substr(8);
  if (path.rfind("\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

}  // namespace ostrel::platform::win32
