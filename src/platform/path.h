// The platform's path conventions, in one place: every split, parent, name, join and "inside"
// test of a path goes through here. On POSIX only "/" separates (a "\" is an ordinary character
// of a name); on Windows both "\" and "/" do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// True for a character that separates the parts of a path on this platform.
constexpr bool IsPathSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

// Path with the platform separator appended unless it already ends with one.
// An empty path stays empty.
std::string WithTrailingSeparator(std::string_view path);

// Path without its trailing separators; a root ("/" or "C:\") stays as it is.
std::string WithoutTrailingSeparator(std::string_view path);

// The non-empty parts of `path` between its separators, in order ("/a//b/" gives a, b).
std::vector<std::string> PathParts(std::string_view path);

// The folder that holds `path`, without a trailing separator; the root for an entry of the
// root; empty for a bare name.
std::string ParentPath(std::string_view path);

// The last part of `path` (trailing separators ignored).
std::string PathName(std::string_view path);

// `folder` and `name` joined by exactly one separator.
std::string JoinPath(std::string_view folder, std::string_view name);

// True when `path` is `folder` or lies inside it: the part after `folder` starts at a
// separator, so "/a/bc" is not inside "/a/b". Both are compared as given (no folding).
bool IsAtOrInside(std::string_view path, std::string_view folder);
// The same, but not `folder` itself.
bool IsInside(std::string_view path, std::string_view folder);

}  // namespace ostrel::platform
