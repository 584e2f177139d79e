// The platform's path conventions.
#pragma once

#include <string>
#include <string_view>

namespace ostrel::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Path with the platform separator appended unless it already ends with one.
// An empty path stays empty.
std::string WithTrailingSeparator(std::string_view path);

// Path without its trailing separators; a root ("/" or "C:\") stays as it is.
std::string WithoutTrailingSeparator(std::string_view path);

}  // namespace ostrel::platform
