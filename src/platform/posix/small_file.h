// Reading a whole settings or lookup file where no FileSystem is at hand (the XDG user folders,
// the MIME database, the mount table), with the rules of FileSystem::ReadWholeFile: a regular
// file only, opened without waiting, of at most kMaxSettingsFileBytes.
#pragma once

#include <string>

namespace ostrel::platform::posix {

// False, with `contents` empty, when the file cannot be read as ReadWholeFile reads it.
bool ReadSmallFile(const std::string& path, std::string& contents);

}  // namespace ostrel::platform::posix
