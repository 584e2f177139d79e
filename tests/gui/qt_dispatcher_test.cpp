/*
 * Checks that QtDispatcher runs posted tasks on the thread that owns the event loop. Tasks posted
 * from a worker wait for event processing, then run there in posting order. Tasks still queued
 * when the dispatcher is destroyed never run.
 */
#include "gui/qt_dispatcher.h"

#include <gtest/gtest.h>

#include <QThread>
#include <memory>
#include <thread>
#include <vector>

#include "gui_test_support.h"

namespace ostrel::gui {
namespace {

TEST(QtDispatcherTest, RunsTasksFromAWorkerOnTheWindowThreadInOrder) {
  QtDispatcher dispatcher;
  std::vector<int> order;
  bool allOnWindowThread = true;
  QThread* windowThread = QThread::currentThread();
  std::thread worker([&] {
    for (int i = 0; i < 500; ++i) {
      dispatcher.Post([&, i] {
        order.push_back(i);
        if (QThread::currentThread() != windowThread) allOnWindowThread = false;
      });
    }
  });
  worker.join();
  EXPECT_TRUE(order.empty());  // nothing runs before the event loop does
  ASSERT_TRUE(gui::test::WaitUntil([&] { return order.size() == 500; }));
  EXPECT_TRUE(allOnWindowThread);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(order[i], i);
}

TEST(QtDispatcherTest, TasksStillQueuedWhenTheDispatcherGoesAreDropped) {
  int ran = 0;
  {
    QtDispatcher dispatcher;
    dispatcher.Post([&] { ++ran; });
  }
  // Any task that survived the dispatcher would run here.
  gui::test::ProcessEvents();
  EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace ostrel::gui
