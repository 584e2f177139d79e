/*
 * Console queries and output for a C runtime descriptor, working on the Windows handle behind it.
 */
#include "platform/terminal.h"

#include <io.h>

#include "platform/win32/windows_api.h"

namespace ostrel::platform {
namespace {

HANDLE HandleOf(int fd) {
  const intptr_t handle = ::_get_osfhandle(fd);
  return handle == -1 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(handle);
}

}  // namespace

bool IsTerminal(int fd) {
  DWORD mode = 0;
  // _isatty also holds for the NUL device; a console has a console mode.
  return ::_isatty(fd) != 0 && ::GetConsoleMode(HandleOf(fd), &mode) != 0;
}

int TerminalWidth(int fd) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  // This is the visible window's width, not the buffer's; 80 when the descriptor is no console or
  // the call fails.
  if (::GetConsoleScreenBufferInfo(HandleOf(fd), &info) != 0) {
    const int width = info.srWindow.Right - info.srWindow.Left + 1;
    if (width > 0) return width;
  }
  return 80;
}

void WriteToTerminal(int fd, std::string_view text) {
  const HANDLE handle = HandleOf(fd);
  while (!text.empty()) {
    DWORD written = 0;
    // WriteFile may write less than asked, so the rest is written again; a failure or zero bytes
    // written ends the loop, dropping what remains.
    if (::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) == 0 ||
        written == 0) {
      return;
    }
    text.remove_prefix(written);
  }
}

}  // namespace ostrel::platform
