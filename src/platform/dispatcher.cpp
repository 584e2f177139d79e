/*
 * QueueDispatcher keeps posted tasks in a mutex-guarded deque: Post appends and wakes waiters,
 * RunPending pops and runs them one at a time, and WaitAndRun blocks until a task exists, then
 * drains the queue.
 */
#include "platform/dispatcher.h"

#include <utility>

namespace ostrel::platform {

void QueueDispatcher::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  posted_.notify_all();
}

std::size_t QueueDispatcher::RunPending() {
  std::size_t ran = 0;
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      // Checked anew on each pass, so tasks posted by a running task also run before this returns.
      if (tasks_.empty()) return ran;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Run outside the lock: a task may post further tasks.
    task();
    ++ran;
  }
}

bool QueueDispatcher::WaitAndRun(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    // The predicate also catches a task posted before the wait began.
    if (!posted_.wait_for(lock, timeout, [this] { return !tasks_.empty(); })) return false;
  }
  RunPending();
  return true;
}

}  // namespace ostrel::platform
