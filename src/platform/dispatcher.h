// Hands work to the thread that owns a logic object (the window thread in the program), in the
// order it was posted. The desktop program posts through the Qt event loop; tests and the
// command line use QueueDispatcher and pump it themselves.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace ostrel::platform {

class Dispatcher {
 public:
  virtual ~Dispatcher() = default;
  // May be called from any thread; `task` runs later on the owner thread.
  virtual void Post(std::function<void()> task) = 0;
};

class QueueDispatcher final : public Dispatcher {
 public:
  void Post(std::function<void()> task) override;
  // Runs every task posted so far (and those they post); returns how many ran.
  std::size_t RunPending();
  // Waits up to `timeout` for a task, then runs what is pending; false when none came.
  bool WaitAndRun(std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace ostrel::platform
