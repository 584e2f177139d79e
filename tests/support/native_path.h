// Tests write paths with "/" as the separator. These turn such a path into the platform's form
// and back, so a test states its expectations once for every platform.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/path.h"

namespace ostrel::test {

// "/t/sub/a.f" with the platform's separator ("\t\sub\a.f" on Windows).
inline std::string NativePath(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '/', platform::kPathSeparator);
  return out;
}

// The platform's separators of `path` written as "/", for comparing with a test's own text.
inline std::string SlashPath(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), platform::kPathSeparator, '/');
  return out;
}

}  // namespace ostrel::test
