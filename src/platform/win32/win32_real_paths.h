// The paths the system itself names open files and folders by: junctions, symbolic links and
// mounted volumes at or above them resolved, short names spelt out, letters in their stored
// case.
#pragma once

#include <optional>
#include <string>

#include "platform/win32/win32_calls.h"

namespace ostrel::platform::win32 {

// The final path of the open `handle` as the ANSI calls take it ("C:\x", "\\server\share\x"),
// asked in UTF-16; empty when the system cannot tell one with a drive letter or a share, or
// when the ANSI code page cannot spell it.
std::string FinalPathOf(Win32Calls& calls, HANDLE handle);

// The real path of the folder `path`, ending with "\"; nullopt when it is missing, no folder,
// or has no final path.
std::optional<std::string> RealFolderOf(Win32Calls& calls, const std::string& path);

}  // namespace ostrel::platform::win32
