// A settings file that the program creates from nothing (Config.ini, ignore.ini, the POSIX
// per-user store) ends its lines as the platform's own text files do:
// "\r\n" on Windows, "\n" elsewhere (a file that exists keeps the line ends it has). Tests state
// such a file with "\n" and compare through this.
#pragma once

#include <string>
#include <string_view>

namespace ostrel::test {

// `text` with every "\n" written as the platform's line end.
inline std::string WithNativeLineEnds(std::string_view text) {
#ifdef _WIN32
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
#else
  return std::string(text);
#endif
}

}  // namespace ostrel::test
