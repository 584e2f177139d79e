// The desktop's shell services for the program, over Qt:
// - a file's type name is the platform's plain shell's (platform/services.h), the one the
//   command line shows too: on POSIX the comment of its MIME type in the shared MIME database;
// - the property sheet is the file manager's (org.freedesktop.FileManager1 over D-Bus), or the
//   program's own properties window where no file manager answers;
// - web and mail addresses (and the help file) open with the desktop's URL handler.
// On Windows type names and property sheets are the Windows shell's own (SHGetFileInfoA,
// ShellExecuteExA with "properties"), as Explorer shows them, through the plain shell.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/shell.h"

namespace ostrel::gui {

class QtShell final : public QObject, public platform::Shell {
  Q_OBJECT

 public:
  QtShell();

  // May be called from any thread.
  std::string FileTypeName(const std::string& path) override;
  // The two below do their work on the window thread; from another thread they are posted.
  void ShowProperties(const std::string& path) override;
  void OpenAddress(const std::string& address) override;

  // The window that owns the properties windows that the program opens itself when no window
  // of the program is active; otherwise the active window (the one that asked) owns them.
  void SetOwnerWindow(QWidget* window) { owner_ = window; }

  // Whether the file manager is asked at all (tests and machines without a session bus use
  // the program's own window at once).
  void SetUseFileManager(bool use) { useFileManager_ = use; }

 private:
  // The program's own window of `path`, on top of `asking` and not modal: the tool stays usable.
  // One per file: a second request raises the one that is open.
  void ShowOwnProperties(const QString& path, QWidget* asking);
  QWidget* AskingWindow() const;

  QPointer<QWidget> owner_;
  QHash<QString, QPointer<QWidget>> propertiesWindows_;
  bool useFileManager_ = true;
  // The platform's plain shell: type names, and on Windows the property sheets.
  std::unique_ptr<platform::Shell> native_;
};

}  // namespace ostrel::gui
