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
    QMetaObject::invokeMethod(
        this, [this, path] { ShowProperties(path); }, Qt::QueuedConnection);
    return;
  }
#ifdef _WIN32
  if (useFileManager_) {
    native_->ShowProperties(path);
    return;
  }
  ShowOwnProperties(QString::fromStdString(path));
#else
  const QString file = QString::fromStdString(path);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!useFileManager_ || !bus.isConnected()) {
    ShowOwnProperties(file);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"),
      QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
  call << QStringList{QUrl::fromLocalFile(file).toString()} << QString();
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, file] {
    watcher->deleteLater();
    if (watcher->isError()) ShowOwnProperties(file);
  });
#endif
}

void QtShell::ShowOwnProperties(const QString& path) {
  QWidget* owner = owner_ ? owner_.data() : QApplication::activeWindow();
  auto* window = new PropertiesWindow(path, *this, owner);
  window->setAttribute(Qt::WA_DeleteOnClose);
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
  if (text.startsWith(QLatin1Char('/'))) url = QUrl::fromLocalFile(text);
  if (url.isValid()) QDesktopServices::openUrl(url);
}

}  // namespace ostrel::gui
