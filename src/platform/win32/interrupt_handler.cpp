#include "platform/interrupt.h"
#include "platform/win32/windows_api.h"

namespace ostrel::platform {
namespace {

// Runs on a thread of its own that the system starts for the console event. Returning TRUE
// keeps the process alive for the command's loop to stop; a second event ends it in
// RequestInterrupt.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  RequestInterrupt();
  return TRUE;
}

}  // namespace

void InstallInterruptHandler() {
  ::SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
}

}  // namespace ostrel::platform
