// The program's own properties window of a file or folder, shown where no file manager offers
// its property sheet: name, type, place, size, times, owner and permissions.
#pragma once

#include <QDialog>

namespace ostrel::platform {
class Shell;
}

namespace ostrel::gui {

class PropertiesWindow : public QDialog {
  Q_OBJECT

 public:
  PropertiesWindow(const QString& path, platform::Shell& shell, QWidget* parent = nullptr);
};

// "1.5 MB (1,572,864 bytes)" style text of a byte count, in the program's locale.
QString DescribeByteCount(qint64 bytes);

}  // namespace ostrel::gui
