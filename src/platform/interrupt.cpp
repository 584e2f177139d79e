#include "platform/interrupt.h"

#include <atomic>
#include <cstdlib>

namespace ostrel::platform {
namespace {

// Lock-free, so the signal handler may touch it.
std::atomic<int> interrupts{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

bool InterruptRequested() {
  return interrupts.load() > 0;
}

void RequestInterrupt() {
  if (interrupts.fetch_add(1) > 0) std::_Exit(kInterruptedStatus);
}

void ClearInterrupt() {
  interrupts.store(0);
}

}  // namespace ostrel::platform
