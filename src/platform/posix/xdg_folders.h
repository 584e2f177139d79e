// The XDG base and user folders, read from the environment each time they are asked for.
#pragma once

#include <string>
#include <string_view>

namespace ostrel::platform::posix {

// $HOME, else the home folder of the user database; never ends with a separator but for "/".
std::string HomeFolder();

// The XDG base folder of `variable` ("XDG_CONFIG_HOME" ...), or $HOME + `fallback` (".config")
// when the variable is unset, empty or not an absolute path, as the XDG rules require.
std::string XdgBaseFolder(const char* variable, std::string_view fallback);

// The value of XDG_<key>_DIR ("DESKTOP", "DOCUMENTS") in the text of a user-dirs.dirs file, with
// "$HOME" expanded and the quotes and escapes removed; empty when the file does not set it.
std::string ParseUserDir(std::string_view fileText, std::string_view key, const std::string& home);

// The user folder of `key` from $XDG_CONFIG_HOME/user-dirs.dirs, else $HOME/`defaultName`.
std::string XdgUserFolder(std::string_view key, std::string_view defaultName);

}  // namespace ostrel::platform::posix
