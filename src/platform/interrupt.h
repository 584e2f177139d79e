// Ctrl-C for the command line. The first one asks the running scan or deletion to stop (the
// command stops it at its next look, keeps what was done and prints its summary); a second one
// ends the program at once. The handler only sets a flag (async-signal-safe); the command's
// loop reads it.
#pragma once

namespace ostrel::platform {

// Installs the handler of SIGINT (POSIX) or of the console's Ctrl-C and Ctrl-Break (Windows).
void InstallInterruptHandler();

// True once an interrupt has been asked for since the last ClearInterrupt.
bool InterruptRequested();

// What the handler does at an interrupt: the first asks for the stop; a second (while the first
// is still pending) ends the process at once with status 130.
void RequestInterrupt();

// Forgets a pending interrupt (a new command runs, a test starts afresh).
void ClearInterrupt();

// The exit status of a command stopped by an interrupt: 128 + SIGINT, as shells report it.
inline constexpr int kInterruptedStatus = 130;

}  // namespace ostrel::platform
