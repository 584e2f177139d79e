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

// True when `name` can be the name of one entry of a folder: not empty, without "\", "/" or
// ":", and not ending with "." or " " (which rules out "." and ".."; the system drops such an
// ending, so "x." would name "x"). A listing may still report such a name (a file of a POSIX
// file system seen through Wine's Z: drive, a damaged volume); joined to its folder it would
// lead out of the folder, to another entry, or to a stream of another file.
bool IsEntryName(std::string_view name);

// True when every component of `path` after its root (RootLength) is "." or an entry name
// (IsEntryName): no ".." steps back out, no ":" names a stream. A path without a root is taken
// as a whole, so a drive-relative "C:x" is refused.
bool StaysInsideItsRoot(std::string_view path);

// "\\?\C:\x" and "\\?\UNC\server\share\x" as the plain paths the ANSI calls take ("C:\x",
// "\\server\share\x"); any other path as it is.
std::string WithoutLongPathPrefix(std::string path);

}  // namespace ostrel::platform::win32
