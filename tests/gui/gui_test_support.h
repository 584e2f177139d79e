// Helpers of the window layer's tests.
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>

namespace ostrel::gui::test {

// Catches the addresses that the program hands to the desktop (QDesktopServices).
class OpenedAddresses : public QObject {
  Q_OBJECT

 public:
  QStringList urls;

 public Q_SLOTS:
  void Open(const QUrl& url) { urls << url.toString(); }
};

void SetAddressCatcher(OpenedAddresses* catcher);
// The catcher of the test program; its list is emptied by ClearOpenedAddresses.
OpenedAddresses& Addresses();
void ClearOpenedAddresses();

// Runs the event loop until nothing is pending (posted events, zero timers).
void ProcessEvents();

// Runs the event loop until `done` holds or `milliseconds` have passed; returns `done()`.
bool WaitUntil(const std::function<bool()>& done, int milliseconds = 3000);

// The visible top-level widget with this object name, or nullptr.
QWidget* VisibleWindow(const QString& objectName);

// Answers the question that a tool window asks before its next deletion pass, once it shows:
// its Delete (or Move to Trash) button with `confirm`, else Cancel; with `doNotAskAgain`, the
// check box is ticked first. `seen`, when given, receives the question's text and whether
// Cancel was its default button.
struct DeletionQuestionSeen {
  bool shown = false;
  QString text;
  bool cancelIsDefault = false;
  bool offersDoNotAsk = false;
};
void AnswerNextDeletionQuestion(bool confirm, DeletionQuestionSeen* seen = nullptr,
                                bool doNotAskAgain = false);

// Closes and deletes every top-level widget that a test left behind.
void CloseAllWindows();

}  // namespace ostrel::gui::test
