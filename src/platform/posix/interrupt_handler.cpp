#include <signal.h>

#include "platform/interrupt.h"

namespace ostrel::platform {
namespace {

void OnInterrupt(int) {
  RequestInterrupt();  // an atomic add, or _Exit: both async-signal-safe
}

}  // namespace

void InstallInterruptHandler() {
  struct sigaction action {};
  action.sa_handler = &OnInterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESTART: a read or write that the signal interrupts goes on; the flag is read by the
  // command's loop, not through EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace ostrel::platform
