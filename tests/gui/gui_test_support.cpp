#include "gui_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace ostrel::gui::test {
namespace {
OpenedAddresses* catcher = nullptr;
}

void SetAddressCatcher(OpenedAddresses* value) {
  catcher = value;
}

OpenedAddresses& Addresses() {
  return *catcher;
}

void ClearOpenedAddresses() {
  catcher->urls.clear();
}

void ProcessEvents() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool WaitUntil(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

QWidget* VisibleWindow(const QString& objectName) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == objectName && widget->isVisible()) return widget;
  }
  return nullptr;
}

void CloseAllWindows() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible()) widget->close();
  }
  ProcessEvents();
}

}  // namespace ostrel::gui::test
