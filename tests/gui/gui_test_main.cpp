// The main of the window layer's tests: one QApplication on the offscreen platform for every
// test, with no session bus (so no file manager or desktop service is ever reached) and every
// address that the program opens caught instead of handed to the desktop.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDesktopServices>
#include <cstring>

#include "gui_test_support.h"

// Qt and the libraries below it keep caches for the life of the process (fonts, the MIME
// database, style plug-ins); the leak checker of the sanitizer build is told of those only.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6Core\n"
         "leak:libQt6Gui\n"
         "leak:libQt6Widgets\n"
         "leak:libQt6DBus\n"
         "leak:libfontconfig\n"
         "leak:libdbus-1\n"
         "leak:libglib-2.0\n";
}

namespace {

QtMessageHandler previousHandler = nullptr;

// Messages that the offscreen platform gives for what it cannot show; they say nothing about
// the program.
void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("does not support setting window opacity")) ||
      message.contains(QLatin1String("XDG_RUNTIME_DIR")) ||
      message.contains(QLatin1String("does not support propagateSizeHints"))) {
    return;
  }
  if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // An address that no bus listens on: the program's own properties window is used.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ostrel-no-bus", 1);
  unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  previousHandler = qInstallMessageHandler(FilterMessages);
  QApplication app(argc, argv);
  ostrel::gui::test::OpenedAddresses catcher;
  for (const char* scheme : {"http", "https", "mailto", "file", "ftp"}) {
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "Open");
  }
  ostrel::gui::test::SetAddressCatcher(&catcher);
  const int result = RUN_ALL_TESTS();
  for (const char* scheme : {"http", "https", "mailto", "file", "ftp"}) {
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  return result;
}
