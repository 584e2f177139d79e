// ignore.ini: the exclusion list of Full clear and the empty-folder search. A plain text file,
// not an INI file: one folder path or path pattern ("*" any run, "?" one character) per line,
// lines ending with CR LF. Blank lines may occur; how a tool turns a line into a filter is the
// tool's business.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace ostrel::settings {

// The lines of the file, or nullopt when there is no file, in which case the tools keep their
// built-in filters. An existing empty file gives no lines (and so no exclusion filter at all).
// Lines may end with CR LF, LF or CR; a line end at the end of the file adds no empty line.
// A file that exists but cannot be read counts as missing: the built-in filters then protect
// the system folders rather than no filter at all.
std::optional<std::vector<std::string>> ReadIgnoreList(platform::FileSystem& fileSystem,
                                                       const std::string& path);

// The whole text of the file for the settings window's editor, or nullopt when there is none.
std::optional<std::string> ReadIgnoreText(platform::FileSystem& fileSystem,
                                          const std::string& path);

// Splits text into lines as an editor does (CR LF, LF or CR ends a line).
std::vector<std::string> SplitLines(std::string_view text);

// Replaces (or creates) the file with `lines`, each followed by CR LF; an empty list gives an
// empty file. Creates the file's folder when needed. False when the system refuses; the file
// is then left as it was.
bool WriteIgnoreList(platform::FileSystem& fileSystem, const std::string& path,
                     const std::vector<std::string>& lines);

}  // namespace ostrel::settings
