#include "gui/qt_dispatcher.h"

#include <QMetaObject>

namespace ostrel::gui {

QtDispatcher::QtDispatcher() : receiver_(new QObject) {}

QtDispatcher::~QtDispatcher() {
  delete receiver_;
}

void QtDispatcher::Post(std::function<void()> task) {
  // Queued calls to one receiver are delivered in the order they were posted.
  QMetaObject::invokeMethod(
      receiver_, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

}  // namespace ostrel::gui
