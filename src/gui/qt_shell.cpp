/*
 * Implements the program's shell services over Qt. Type names are passed straight to the
 * platform's native shell. Property sheets and addresses are handled on the window thread, and a
 * call made on another thread queues itself again onto this object's thread. On Windows the native
 * shell shows the property sheet; elsewhere the file manager is asked over D-Bus, and when that
 * fails, or is not to be used, or no session bus is connected, the program's own PropertiesWindow
 * opens. The program's own windows are kept one per path, in a hash that forgets each window once
 * it is destroyed.
 */
#include "gui/qt_shell.h"

#include <QApplication>
#ifndef _WIN32
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif
#include <QDesktopServices>
#include <QThread>
#include <QUrl>

#include "gui/properties_window.h"
#include "platform/services.h"

namespace ostrel::gui {
namespace {

// The application object's thread is the one that runs the event loop and owns the widgets.
bool OnWindowThread() {
  return QThread::currentThread() == qApp->thread();
}

}  // namespace

QtShell::QtShell() : native_(platform::CreateNativeShell()) {}

std::string QtShell::FileTypeName(const std::string& path) {
  return native_->FileTypeName(path);
}

void QtShell::ShowProperties(const std::string& path) {
  if (!OnWindowThread()) {
    // The path is captured by value, because the caller's string may be gone by the time the
    // queued call runs.
    QMetaObject::invokeMethod(
        this, [this, path] { ShowProperties(path); }, Qt::QueuedConnection);
    return;
  }
#ifdef _WIN32
  if (useFileManager_) {
    native_->ShowProperties(path);
    return;
  }
  ShowOwnProperties(QString::fromStdString(path), AskingWindow());
#else
  const QString file = QString::fromStdString(path);
  // A guarded pointer, because the D-Bus answer can arrive after the asking window has closed; the
  // pointer then reads as null, and the fallback window opens without a parent.
  const QPointer<QWidget> asking = AskingWindow();
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!useFileManager_ || !bus.isConnected()) {
    ShowOwnProperties(file, asking);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"),
      QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
  // The method takes a list of file URIs and a startup id; the id is left empty.
  call << QStringList{QUrl::fromLocalFile(file).toString()} << QString();
  // Asynchronous, with a five-second timeout, so the window thread never waits for the file
  // manager; the watcher is a child of this object until it deletes itself.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, file, asking] {
    watcher->deleteLater();
    // Any error, including no owner of the service name and the timeout, falls back to the
    // program's own window.
    if (watcher->isError()) ShowOwnProperties(file, asking);
  });
#endif
}

QWidget* QtShell::AskingWindow() const {
  QWidget* active = QApplication::activeWindow();
  // A properties window that is active asks for its file's owner, not for itself.
  if (active != nullptr && active->objectName() == QLatin1String("Form_Properties")) {
    active = active->parentWidget();
  }
  // With no active window of the program, the window set by SetOwnerWindow takes the role, and
  // that may be null.
  return active != nullptr ? active : owner_.data();
}

void QtShell::ShowOwnProperties(const QString& path, QWidget* asking) {
  // A QPointer whose window is gone reads as null, so a stale entry never blocks a new window for
  // the same path.
  if (QWidget* open = propertiesWindows_.value(path)) {
    open->raise();
    open->activateWindow();
    return;
  }
  // A child of the asking window stays on top of it and goes with it; not modal, so the tool
  // (and its close box) can be used while the properties are open.
  auto* window = new PropertiesWindow(path, *this, asking);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setModal(false);
  window->setWindowModality(Qt::NonModal);
  propertiesWindows_.insert(path, window);
  // With WA_DeleteOnClose set, this runs as soon as the closed window is deleted, and take drops
  // the entry for its path.
  connect(window, &QObject::destroyed, this, [this, path] { propertiesWindows_.take(path); });
  window->show();
}

void QtShell::OpenAddress(const std::string& address) {
  if (!OnWindowThread()) {
    QMetaObject::invokeMethod(
        this, [this, address] { OpenAddress(address); }, Qt::QueuedConnection);
    return;
  }
  const QString text = QString::fromStdString(address);
  QUrl url = QUrl::fromUserInput(text);
  // A text that starts with '/' is always taken as a local file; anything else is left to
  // fromUserInput, which reads it as a web or mail address.
  if (text.startsWith(QLatin1Char('/'))) url = QUrl::fromLocalFile(text);
  // An address that does not parse to a valid URL is dropped without any message.
  if (url.isValid()) QDesktopServices::openUrl(url);
}

}  // namespace ostrel::gui
