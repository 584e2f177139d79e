// Path handling of the Windows file system: paths given to it may use "\" or "/", every path it
// hands to the system or returns uses "\".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel::platform::win32 {

// The path with every "/" turned into "\".
std::string WithBackslashes(std::string_view path);

// The length of the root of a full path, separator included: "C:\" (3), "\\server\share\",
// "\\?\C:\" and "\\?\UNC\server\share\"; 0 when the path has no root of these kinds.
std::size_t RootLength(std::string_view path);

// "\\?\C:\x" and "\\?\UNC\server\share\x" as the plain paths the ANSI calls take ("C:\x",
// "\\server\share\x"); any other path as it is.
std::string WithoutLongPathPrefix(std::string path);

}  // namespace ostrel::platform::win32
