/*
 * Keeps one process-wide pointer to the address catcher and offers helpers that run the Qt event
 * loop for the tests. AnswerNextDeletionQuestion arms a polling timer, because the question runs
 * its own modal loop and blocks the click that opened it. Timers still waiting sit in a static
 * list, which both the next AnswerNextDeletionQuestion and CloseAllWindows empty, so an answer
 * never reaches a later test. SetAddressCatcher must run before Addresses or ClearOpenedAddresses,
 * which use the pointer unchecked.
 */
#include "gui_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <vector>

namespace ostrel::gui::test {
namespace {
OpenedAddresses* catcher = nullptr;
}

void SetAddressCatcher(OpenedAddresses* value) {
  catcher = value;
}

// Precondition: SetAddressCatcher has stored a non-null catcher, since the pointer is dereferenced
// without a check.
OpenedAddresses& Addresses() {
  return *catcher;
}

void ClearOpenedAddresses() {
  catcher->urls.clear();
}

void ProcessEvents() {
  // Five passes, because events handled in one pass can post more, such as a deleteLater or a zero
  // timer started by a slot, and a single pass would leave those pending.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool WaitUntil(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    // Checked only after done() has failed, so a condition that already holds returns true even
    // with zero milliseconds; on timeout false is returned without calling done() once more.
    if (timer.elapsed() > milliseconds) return false;
    // Handles events for at most 10 ms, then sleeps 2 ms so the wait does not spin the CPU while
    // work elsewhere finishes.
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

// The answers still waiting for their question; a test's end drops them, so that none answers
// the question of a later test.
std::vector<QTimer*>& WaitingAnswers() {
  // A function-local static, so the list exists on first use and is shared by the answer helper
  // and CloseAllWindows.
  static std::vector<QTimer*> timers;
  return timers;
}

void AnswerNextDeletionQuestion(bool confirm, DeletionQuestionSeen* seen, bool doNotAskAgain) {
  // The question runs its own event loop: a timer looks for it there.
  // An older answer whose question never came (Delete was disabled) gives way to this one.
  for (QTimer* old : WaitingAnswers()) delete old;
  WaitingAnswers().clear();
  // No parent: the timer belongs to the list until it fires and deletes itself, or until a later
  // sweep deletes it.
  auto* timer = new QTimer;
  WaitingAnswers().push_back(timer);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, confirm, seen, doNotAskAgain] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // No modal window, or a different one: keep polling every 10 ms.
    if (box == nullptr || box->objectName() != QLatin1String("DeletionQuestion")) return;
    timer->stop();
    // Taken out of the list before deleteLater, so a later sweep cannot delete it a second time.
    std::erase(WaitingAnswers(), timer);
    timer->deleteLater();
    auto* yes = box->findChild<QPushButton*>(QStringLiteral("sButton_Confirm"));
    auto* no = box->findChild<QPushButton*>(QStringLiteral("sButton_Cancel"));
    auto* doNotAsk = box->findChild<QCheckBox*>(QStringLiteral("sCheckBox_DoNotAsk"));
    if (seen != nullptr) {
      seen->shown = true;
      seen->text = box->text();
      seen->cancelIsDefault = box->defaultButton() == no;
      seen->offersDoNotAsk = doNotAsk != nullptr;
    }
    // Ticked before the button is clicked, so the box holds the choice when its modal loop
    // returns.
    if (doNotAskAgain && doNotAsk != nullptr) doNotAsk->setChecked(true);
    (confirm ? yes : no)->click();
  });
  timer->start();
}

void CloseAllWindows() {
  // Deleting a timer stops it, so an unanswered question from this test cannot be answered later.
  for (QTimer* timer : WaitingAnswers()) delete timer;
  WaitingAnswers().clear();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // Only visible windows are closed, and the events that follow are processed.
    if (widget->isVisible()) widget->close();
  }
  ProcessEvents();
}

}  // namespace ostrel::gui::test
