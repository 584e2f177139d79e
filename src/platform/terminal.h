// The console the command line writes its messages to, for the progress line it draws there.
#pragma once

#include <string_view>

namespace ostrel::platform {

// True when the file descriptor `fd` (2: standard error) is a terminal (a console on Windows).
bool IsTerminal(int fd);

// The width in columns of the terminal at `fd`; 80 when it does not tell.
int TerminalWidth(int fd);

// Writes all of `text` to `fd`, as far as the system takes it.
void WriteToTerminal(int fd, std::string_view text);

}  // namespace ostrel::platform
