/*
 * Reports whether a descriptor is a terminal and how wide it is, and writes text to it, through
 * plain POSIX calls.
 */
#include "platform/terminal.h"

#include <errno.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ostrel::platform {

bool IsTerminal(int fd) {
  return ::isatty(fd) == 1;
}

int TerminalWidth(int fd) {
  struct winsize size {};
  // A failed query or a reported width of 0 both give 80.
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

void WriteToTerminal(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    // An interrupted write is retried; any other failure, or a write of zero bytes, drops the rest
    // of the text without a report.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace ostrel::platform
