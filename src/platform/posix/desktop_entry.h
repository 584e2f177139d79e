// Reading desktop entries (the ".desktop" files of the Desktop Entry Specification) as far as the
// invalid-shortcut search needs them: the keys of the "Desktop Entry" group, the string escapes,
// the program of an Exec line and the local file of a file: URL. Nothing here runs anything.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::platform::posix {

// The unlocalised keys of the "Desktop Entry" group with their raw values (blanks around the
// "=" dropped, escapes still in place). Comments, blank lines and localised keys ("Name[de]")
// are left out; the first of two equal keys wins. nullopt when the text does not begin (after
// comments) with the group "[Desktop Entry]", or holds a NUL byte, so it is no desktop entry.
std::optional<std::map<std::string, std::string>> ReadDesktopEntryGroup(std::string_view text);

// A value of type string with its escapes undone: \s space, \n new line, \t tab, \r carriage
// return, \\ backslash. Any other backslash stays as it is.
std::string UnescapeDesktopString(std::string_view value);

// The program of an Exec value (raw, as ReadDesktopEntryGroup gives it): the first argument
// after the string escapes and the quoting rules are undone ('"' quotes with the escapes
// \" \` \$ and a doubled backslash inside, and, as desktops accept them, '...' quotes and a
// backslash before any character outside quotes). "%%" in the program stands for "%". nullopt for
// an Exec line that cannot be parsed (an open quote), that has no argument, or whose program holds
// a field code. A program run through `env [NAME=VALUE]... PROGRAM` is PROGRAM, and one run
// through `flatpak run [OPTION]... APP` is APP (Flatpak exports a launcher of that name).
std::optional<std::string> ExecProgram(std::string_view execValue);

// The local path of a file: URL ("file:///a%20b", "file://localhost/a", "file:/a"), percent
// escapes decoded. nullopt for any other scheme, another host, a relative path, a bad escape
// or an escaped NUL.
std::optional<std::string> LocalFileOfUrl(std::string_view url);

}  // namespace ostrel::platform::posix
