// Where the language files are and how they are read. The language folder holds one ".lng" file
// per language and, beside it, each language's licence (".lic") and history (".his") texts.
//
// Files written for the Windows build are 8-bit Windows-1251 text; a file that is not valid
// UTF-8 is read that way. File names match without regard to letter case, as they do on
// Windows, so a stored language "english" still finds "English.lng".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace ostrel::lang {

// The path of the file `name` in `folder`: the exact name when it exists, else the first entry
// of the folder (in listing order) whose name equals it without regard to case. nullopt when
// there is none, or when `name` is empty.
std::optional<std::string> FindFileIgnoringCase(platform::FileSystem& fs, std::string_view folder,
                                                std::string_view name);

// The same for the folder `name` in `folder`, as a language's guide in the help folder is found.
std::optional<std::string> FindFolderIgnoringCase(platform::FileSystem& fs, std::string_view folder,
                                                  std::string_view name);

// The whole text of a language, licence or history file in the native form: valid UTF-8 as it
// is, anything else converted from Windows-1251. nullopt when the file cannot be read.
std::optional<std::string> ReadLanguageText(platform::FileSystem& fs, const std::string& path);

}  // namespace ostrel::lang
