/*
 * Tests the path helpers on native separators and the task queue of QueueDispatcher. Path cases
 * are written with '/' and passed through test::NativePath, so one expectation serves both
 * platforms; each platform also has cases of its own under #ifdef. The dispatcher tests post tasks
 * from another thread or from a running task. They then pump on the test thread with RunPending or
 * WaitAndRun, checking order, count and which thread ran each task.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/dispatcher.h"
#include "platform/path.h"
#include "support/native_path.h"

namespace ostrel::platform {
namespace {

TEST(PathTest, TrailingSeparators) {
  using test::NativePath;
  EXPECT_EQ(WithTrailingSeparator(NativePath("/a/b")), NativePath("/a/b/"));
  EXPECT_EQ(WithTrailingSeparator(NativePath("/a/b/")), NativePath("/a/b/"));
  // An empty path gains no separator, since that would turn it into the root.
  EXPECT_EQ(WithTrailingSeparator(""), "");
  EXPECT_EQ(WithoutTrailingSeparator(NativePath("/a/b//")), NativePath("/a/b"));
  EXPECT_EQ(WithoutTrailingSeparator(NativePath("/a/b")), NativePath("/a/b"));
  // The root keeps its only separator however many trailing ones it has, so stripping never turns
  // "/" into an empty path.
  EXPECT_EQ(WithoutTrailingSeparator(NativePath("/")), NativePath("/"));
  EXPECT_EQ(WithoutTrailingSeparator(NativePath("//")), NativePath("/"));
  EXPECT_EQ(WithoutTrailingSeparator(""), "");
#ifdef _WIN32
  // A drive's root keeps its separator: "C:" alone names the drive's current folder.
  EXPECT_EQ(WithTrailingSeparator("C:"), "C:\\");
  EXPECT_EQ(WithoutTrailingSeparator("C:\\"), "C:\\");
  EXPECT_EQ(WithoutTrailingSeparator("C:\\\\"), "C:\\");
  EXPECT_EQ(WithoutTrailingSeparator("C:\\Windows\\"), "C:\\Windows");
  // A bare drive has nothing to strip and stays as it is.
  EXPECT_EQ(WithoutTrailingSeparator("C:"), "C:");
#endif
}

TEST(PathTest, PartsParentNameJoinAndInside) {
  struct Case {
    const char* path;
    std::vector<std::string> parts;
    const char* parent;
    const char* name;
  };
#ifdef _WIN32
  // Windows takes both '/' and '\\' as separators, and the drive is the first part.
  const Case cases[] = {
      {"C:\\a\\b.tmp", {"C:", "a", "b.tmp"}, "C:\\a", "b.tmp"},
      {"C:/a/b\\", {"C:", "a", "b"}, "C:/a", "b"},
  };
#else
  // A "\\" is part of a name on POSIX, never a separator.
  const Case cases[] = {
      {"/a/b.tmp", {"a", "b.tmp"}, "/a", "b.tmp"},
      {"/a//sub\\dir\\x.tmp", {"a", "sub\\dir\\x.tmp"}, "/a", "sub\\dir\\x.tmp"},
      {"/back\\slash/", {"back\\slash"}, "/", "back\\slash"},
      {"/top", {"top"}, "/", "top"},
      {"name", {"name"}, "", "name"},
  };
#endif
  for (const Case& c : cases) {
    EXPECT_EQ(PathParts(c.path), c.parts) << c.path;
    EXPECT_EQ(ParentPath(c.path), c.parent) << c.path;
    EXPECT_EQ(PathName(c.path), c.name) << c.path;
  }
  using test::NativePath;
  // JoinPath leaves exactly one separator between the two sides, whatever each side brings.
  EXPECT_EQ(JoinPath(NativePath("/a/"), "b"), NativePath("/a/b"));
  EXPECT_EQ(JoinPath(NativePath("/a"), NativePath("/b")), NativePath("/a/b"));
  EXPECT_TRUE(IsAtOrInside(NativePath("/a/b"), NativePath("/a/b")));
  EXPECT_TRUE(IsAtOrInside(NativePath("/a/b/c"), NativePath("/a/b/")));
  EXPECT_TRUE(IsAtOrInside(NativePath("/a/b"), NativePath("/")));
  // Inside means a whole-name boundary, not a string prefix, so "/a/bc" is not inside "/a/b".
  EXPECT_FALSE(IsAtOrInside(NativePath("/a/bc"), NativePath("/a/b")));
  EXPECT_FALSE(IsAtOrInside(NativePath("/a"), NativePath("/a/b")));
  // IsInside is strict: a folder is not inside itself, with or without a trailing separator.
  EXPECT_FALSE(IsInside(NativePath("/a/b/"), NativePath("/a/b")));
  EXPECT_TRUE(IsInside(NativePath("/a/b/c"), NativePath("/a/b")));
#ifndef _WIN32
  EXPECT_FALSE(IsAtOrInside("/a/b\\c", "/a/b"));  // "b\\c" is one name
#endif
}

TEST(QueueDispatcherTest, RunsTasksInPostingOrderOnThePumpingThread) {
  QueueDispatcher dispatcher;
  std::vector<int> order;
  const auto owner = std::this_thread::get_id();
  // All 100 posts finish before any task runs, because the pump starts only after join. The queue
  // must still hand them out in posting order.
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) {
      dispatcher.Post([&order, owner, i] {
        // Each task must run on the thread that calls RunPending, not on the worker that posted
        // it.
        EXPECT_EQ(std::this_thread::get_id(), owner);
        order.push_back(i);
      });
    }
  });
  worker.join();
  EXPECT_EQ(dispatcher.RunPending(), 100u);
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST(QueueDispatcherTest, TasksPostedByTasksRunInTheSamePump) {
  QueueDispatcher dispatcher;
  int ran = 0;
  dispatcher.Post([&] {
    ++ran;
    dispatcher.Post([&] { ++ran; });
  });
  // The task posted during the pump runs in the same RunPending call and is counted in its result,
  // giving 2.
  EXPECT_EQ(dispatcher.RunPending(), 2u);
  EXPECT_EQ(ran, 2);
}

TEST(QueueDispatcherTest, WaitAndRunWaitsForAPost) {
  QueueDispatcher dispatcher;
  // With nothing posted, WaitAndRun gives up after its timeout and returns false.
  EXPECT_FALSE(dispatcher.WaitAndRun(std::chrono::milliseconds(1)));
  bool ran = false;
  std::thread worker([&] { dispatcher.Post([&] { ran = true; }); });
  // The 30 seconds are only a ceiling; the call returns once the worker's post has run.
  EXPECT_TRUE(dispatcher.WaitAndRun(std::chrono::seconds(30)));
  worker.join();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace ostrel::platform
