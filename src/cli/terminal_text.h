// Names written to a terminal: a file name may hold any byte but "/" and NUL, and an escape
// sequence in one (ESC, OSC, a carriage return) would move the cursor, change the title or
// hide lines. On a terminal the control bytes, and "\" that introduces the escapes, are shown
// escaped as `ls -b` shows them; a pipe, --json and --null get the exact bytes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace ostrel::cli {

// `text` with each control byte (0x00-0x1F, 0x7F) written "\ooo" (octal, "\n" and "\t" as
// such) and "\" written "\\".
std::string EscapedForTerminal(std::string_view text);

// Whether `file` (the process's own stream; null in tests) is a terminal.
bool IsTerminalStream(std::FILE* file);

// `text` as it is written to a stream that is (`terminal`) or is not a terminal.
inline std::string ForStream(std::string_view text, bool terminal) {
  return terminal ? EscapedForTerminal(text) : std::string(text);
}

}  // namespace ostrel::cli
