// A threaded search on Windows: the worker's end reaches the window thread through the hidden
// message window, as message 1025 taken from the thread's message queue.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/services.h"
#include "platform/win32/message_window_dispatcher.h"
#include "platform/win32/windows_api.h"
#include "search/find_file.h"
#include "support/scratch_folder.h"

namespace ostrel::search {
namespace {

using platform::win32::MessageWindowDispatcher;

TEST(Win32FindFileTest, ThreadedSearchFinishesThroughTheMessageWindow) {
  test::ScratchFolder scratch;
  for (int i = 0; i < 30; ++i)
    scratch.MakeFile("tree/d" + std::to_string(i % 5) + "/f" + std::to_string(i) + ".log");
  scratch.MakeFile("tree/keep.txt");

  std::unique_ptr<platform::FileSystem> fs = platform::CreateNativeFileSystem();
  MessageWindowDispatcher dispatcher;
  FindFile finder(*fs, dispatcher);
  finder.Criteria().Files().SetLocation(scratch / "tree");
  finder.Criteria().Files().SetFileName("*.log");
  finder.SetThreaded(true);
  const std::thread::id windowThread = std::this_thread::get_id();
  int matches = 0;
  int finishes = 0;
  bool finishedOnTheWindowThread = false;
  unsigned messageAtFinish = 0;
  finder.OnFileMatch = [&](FindFile&, const FileDetails&) { ++matches; };
  finder.OnSearchFinish = [&](FindFile&) {
    ++finishes;
    finishedOnTheWindowThread = std::this_thread::get_id() == windowThread;
  };

  finder.Execute();
  // The program's message loop: the finish can only arrive through a message of this thread.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  MSG message;
  while (finishes == 0 && std::chrono::steady_clock::now() < end) {
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == MessageWindowDispatcher::kTasksPostedMessage) {
        messageAtFinish = message.message;
      }
      DispatchMessageA(&message);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(finishedOnTheWindowThread);
  EXPECT_EQ(messageAtFinish, 1025u);
  EXPECT_EQ(matches, 30);
  EXPECT_FALSE(finder.Busy());
}

}  // namespace
}  // namespace ostrel::search
