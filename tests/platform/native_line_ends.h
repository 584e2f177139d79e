// Files the program creates from nothing (INI files, the per-user store on POSIX) take the
// platform's line ends: CR LF on Windows, LF elsewhere. Tests write the expected text with "\n".
#pragma once

#include <string>
#include <string_view>

namespace ostrel::test {

inline std::string WithNativeLineEnds(std::string_view text) {
#ifdef _WIN32
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
#else
  return std::string(text);
#endif
}

}  // namespace ostrel::test
