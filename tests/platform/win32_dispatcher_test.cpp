// The message-window dispatcher: work posted from any thread runs on the owner thread, in order,
// when that thread's message loop runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/message_window_dispatcher.h"
#include "platform/win32/windows_api.h"

namespace ostrel::platform::win32 {
namespace {

// Runs the calling thread's message loop until `done` holds or `timeout` has passed; returns
// whether `done` held.
bool PumpMessagesUntil(const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// Runs what is in the calling thread's message queue now.
void PumpPendingMessages() {
  PumpMessagesUntil([] { return false; }, std::chrono::milliseconds(50));
}

TEST(Win32DispatcherTest, TasksFromOtherThreadsRunInOrderOnTheOwnerThread) {
  MessageWindowDispatcher dispatcher;
  const DWORD owner = GetCurrentThreadId();
  constexpr int kTasks = 20000;  // more than a thread's message queue holds
  std::vector<int> order;
  std::atomic<int> wrongThread{0};
  std::thread worker([&] {
    for (int index = 0; index < kTasks; ++index) {
      dispatcher.Post([&, index] {
        if (GetCurrentThreadId() != owner) ++wrongThread;
        order.push_back(index);
      });
    }
  });
  worker.join();
  EXPECT_TRUE(order.empty());  // nothing runs until the owner's loop runs

  ASSERT_TRUE(PumpMessagesUntil([&] { return order.size() == kTasks; }));
  EXPECT_EQ(wrongThread.load(), 0);
  for (int index = 0; index < kTasks; ++index) ASSERT_EQ(order[index], index);
}

TEST(Win32DispatcherTest, TasksPostedWhileTasksRunComeAfterThem) {
  MessageWindowDispatcher dispatcher;
  std::vector<std::string> ran;
  dispatcher.Post([&] {
    ran.push_back("first");
    dispatcher.Post([&] { ran.push_back("posted by first"); });
  });
  dispatcher.Post([&] { ran.push_back("second"); });
  ASSERT_TRUE(PumpMessagesUntil([&] { return ran.size() == 3; }));
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted by first"}));
}

TEST(Win32DispatcherTest, TwoDispatchersOfOneThreadKeepTheirOwnTasks) {
  MessageWindowDispatcher first;
  std::vector<std::string> ran;
  {
    MessageWindowDispatcher second;
    std::thread worker([&] {
      first.Post([&] { ran.push_back("first"); });
      second.Post([&] { ran.push_back("second"); });
    });
    worker.join();
    ASSERT_TRUE(PumpMessagesUntil([&] { return ran.size() == 2; }));
  }
  // The first still works after the second's window is gone.
  first.Post([&] { ran.push_back("first again"); });
  ASSERT_TRUE(PumpMessagesUntil([&] { return ran.size() == 3; }));
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "first again"}));
}

TEST(Win32DispatcherTest, AThrowingTaskIsReportedAndTheOthersStillRun) {
  std::vector<std::string> errors;
  MessageWindowDispatcher dispatcher([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& exception) {
      errors.push_back(exception.what());
    }
    throw std::runtime_error("the report fails too");
  });
  int ran = 0;
  dispatcher.Post([] { throw std::runtime_error("disk gone"); });
  dispatcher.Post([&] { ++ran; });
  dispatcher.Post([] { throw std::runtime_error("again"); });
  dispatcher.Post([&] { ++ran; });
  ASSERT_TRUE(PumpMessagesUntil([&] { return ran == 2; }));
  EXPECT_EQ(errors, (std::vector<std::string>{"disk gone", "again"}));
}

TEST(Win32DispatcherTest, DestroyingDropsWhatIsQueued) {
  auto resource = std::make_shared<int>(0);
  bool ran = false;
  {
    MessageWindowDispatcher dispatcher;
    std::thread worker([&] {
      for (int task = 0; task < 3; ++task) {
        dispatcher.Post([&ran, resource] { ran = true; });
      }
    });
    worker.join();
    EXPECT_EQ(resource.use_count(), 4);
  }
  EXPECT_EQ(resource.use_count(), 1);  // the queued tasks were released with the dispatcher
  // Their message reaches a window that is gone: nothing runs, nothing breaks.
  PumpPendingMessages();
  EXPECT_FALSE(ran);
}

TEST(Win32DispatcherTest, ATaskMayDestroyItsDispatcher) {
  auto dispatcher = std::make_unique<MessageWindowDispatcher>();
  std::vector<std::string> ran;
  dispatcher->Post([&] {
    ran.push_back("closing");
    dispatcher.reset();
  });
  dispatcher->Post([&] { ran.push_back("after close"); });
  ASSERT_TRUE(PumpMessagesUntil([&] { return dispatcher == nullptr; }));
  PumpPendingMessages();
  EXPECT_EQ(ran, (std::vector<std::string>{"closing"}));
}

}  // namespace
}  // namespace ostrel::platform::win32
