// Runs posted work on the thread that created the dispatcher, through a hidden message-only
// window of that thread: Post queues the task and posts the window a message, and the window
// runs the queued tasks, in the order they were posted, when the thread's message loop hands
// it that message. This is how the end of a threaded search reaches the window thread.
//
// Create and destroy it on the owner thread, which must run a message loop. Destroying it
// (also from inside one of its tasks) drops the tasks that have not run yet; their message
// then finds no window and does nothing, and a later Post does nothing.
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "platform/dispatcher.h"

namespace ostrel::platform::win32 {

class MessageWindowDispatcher final : public Dispatcher {
 public:
  // The message that tells the window that tasks are waiting.
  static constexpr unsigned kTasksPostedMessage = 1025;  // WM_USER + 1

  // Receives what a task throws (a message loop cannot carry an exception further); the
  // tasks after it still run. Without a handler the exception's message is shown in a
  // message box.
  using TaskErrorHandler = std::function<void(std::exception_ptr)>;

  explicit MessageWindowDispatcher(TaskErrorHandler onTaskError = {});
  ~MessageWindowDispatcher() override;
  MessageWindowDispatcher(const MessageWindowDispatcher&) = delete;
  MessageWindowDispatcher& operator=(const MessageWindowDispatcher&) = delete;

  void Post(std::function<void()> task) override;

  // The queue and the window, shared with a run of the queue in progress so that a task may
  // destroy the dispatcher.
  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace ostrel::platform::win32
