// The shell's information about a listed file: its type name and its property sheet.
#pragma once

#include <string>

#include "platform/shell.h"

namespace ostrel::fsutil {

// At most this many characters of a type name are shown.
inline constexpr std::size_t kMaxTypeNameLength = 80;

// The shell's description of the file's type, at most 80 characters (never cut inside a
// character); empty when the shell has none.
std::string GetFileTypeName(platform::Shell& shell, const std::string& path);

// Opens the shell's property sheet of a file or folder; nothing is reported.
void ShowFileProperties(platform::Shell& shell, const std::string& path);

}  // namespace ostrel::fsutil
