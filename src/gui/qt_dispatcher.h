// The dispatcher of the desktop program: a posted task runs on the thread that created the
// dispatcher (the window thread), through the Qt event loop, in the order posted. Tasks still
// queued when the dispatcher is destroyed are dropped, so a closed window's logic is never
// called back.
#pragma once

#include <QObject>
#include <functional>

#include "platform/dispatcher.h"

namespace ostrel::gui {

class QtDispatcher final : public platform::Dispatcher {
 public:
  QtDispatcher();
  ~QtDispatcher() override;
  QtDispatcher(const QtDispatcher&) = delete;
  QtDispatcher& operator=(const QtDispatcher&) = delete;

  void Post(std::function<void()> task) override;

 private:
  QObject* receiver_;  // lives on the owner thread; its queued calls die with it
};

}  // namespace ostrel::gui
