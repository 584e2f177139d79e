// Facts about the running program.
#pragma once

#include <string>

namespace ostrel::platform {

// The folder of the running executable, without a trailing separator.
std::string ExecutableFolder();

// True when the current user may create files in `folder`.
bool IsFolderWritable(const std::string& folder);

// The folder for the per-user settings files: $XDG_CONFIG_HOME (default ~/.config) on POSIX,
// without a trailing separator.
std::string UserConfigFolder();

// The folder for the per-user state the program keeps between runs (the records of the passes
// that moved files to the Trash): $XDG_STATE_HOME (default ~/.local/state) on POSIX,
// %LOCALAPPDATA% on Windows, without a trailing separator.
std::string UserStateFolder();

}  // namespace ostrel::platform
