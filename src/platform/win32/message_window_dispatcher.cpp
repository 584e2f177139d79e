#include "platform/win32/message_window_dispatcher.h"

#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "ostrel/program_info.h"
#include "platform/win32/windows_api.h"

namespace ostrel::platform::win32 {

static_assert(MessageWindowDispatcher::kTasksPostedMessage == WM_USER + 1);

struct MessageWindowDispatcher::State : std::enable_shared_from_this<State> {
  explicit State(TaskErrorHandler handler) : onTaskError(std::move(handler)) {}

  void RunQueued();
  void ReportTaskError(std::exception_ptr error);

  const TaskErrorHandler onTaskError;
  std::mutex mutex;
  HWND window = nullptr;  // null once the dispatcher is destroyed
  std::deque<std::function<void()>> tasks;
  // A message is on its way and has not been handled yet: a Post need not send another.
  bool messagePending = false;
};

namespace {

constexpr char kWindowClassName[] = "OstrelDispatcherWindow";

LRESULT CALLBACK DispatcherWindowProcedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == MessageWindowDispatcher::kTasksPostedMessage) {
    // Set while the dispatcher lives; it is destroyed on this same thread.
    auto* state =
        reinterpret_cast<MessageWindowDispatcher::State*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (state != nullptr) state->RunQueued();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// The window class is registered once for the process, by the first dispatcher.
HINSTANCE RegisteredModule() {
  static const HINSTANCE module = [] {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &DispatcherWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClassName;
    if (RegisterClassExA(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      throw std::runtime_error("cannot register the dispatcher's window class (error " +
                               std::to_string(GetLastError()) + ")");
    }
    return instance;
  }();
  return module;
}

}  // namespace

MessageWindowDispatcher::MessageWindowDispatcher(TaskErrorHandler onTaskError)
    : state_(std::make_shared<State>(std::move(onTaskError))) {
  // A message-only window: never shown, not enumerated, receives posted messages only.
  HWND window = CreateWindowExA(0, kWindowClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                RegisteredModule(), nullptr);
  if (window == nullptr) {
    throw std::runtime_error("cannot create the dispatcher's window (error " +
                             std::to_string(GetLastError()) + ")");
  }
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state_.get()));
  state_->window = window;
}

MessageWindowDispatcher::~MessageWindowDispatcher() {
  HWND window;
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(state_->mutex);
    window = std::exchange(state_->window, nullptr);
    dropped.swap(state_->tasks);
  }
  // A message still on its way finds no state, then no window.
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
  // `dropped` goes here, outside the lock: a task's captures may post again while they are
  // destroyed, and such a post is dropped as well.
}

void MessageWindowDispatcher::Post(std::function<void()> task) {
  std::unique_lock lock(state_->mutex);
  if (state_->window == nullptr) {
    lock.unlock();
    return;  // the task is destroyed here, outside the lock
  }
  state_->tasks.push_back(std::move(task));
  if (state_->messagePending) return;
  // Should the thread's queue refuse the message (it is full), the task stays queued and the
  // next post asks again.
  state_->messagePending = PostMessageA(state_->window, kTasksPostedMessage, 0, 0) != FALSE;
}

void MessageWindowDispatcher::State::RunQueued() {
  // Keeps the state alive should a task destroy the dispatcher.
  const std::shared_ptr<State> self = shared_from_this();
  {
    std::lock_guard lock(mutex);
    messagePending = false;
  }
  // One task at a time, each taken under the lock and run outside it: a task may post further
  // tasks, or run a message loop of its own (a message box) in which later tasks run first.
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex);
      if (window == nullptr || tasks.empty()) return;
      task = std::move(tasks.front());
      tasks.pop_front();
    }
    try {
      task();
    } catch (...) {
      ReportTaskError(std::current_exception());
    }
  }
}

void MessageWindowDispatcher::State::ReportTaskError(std::exception_ptr error) {
  if (onTaskError) {
    try {
      onTaskError(error);
    } catch (...) {
      // The report of one task's failure must not keep the others from running.
    }
    return;
  }
  std::string message = "Unknown error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    message = exception.what();
  } catch (...) {
  }
  MessageBoxA(nullptr, message.c_str(), info::kProgramName, MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace ostrel::platform::win32
