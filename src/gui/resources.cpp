/*
 * Registers the compiled-in gui resource bundle once per process, and builds the program icon and
 * the flag pixmaps from its resource paths.
 */
#include "gui/resources.h"

#include <QString>

// Q_INIT_RESOURCE must be used outside of any namespace.
static void InitGuiResources() {
  Q_INIT_RESOURCE(gui);
}

namespace ostrel::gui {

void InitResources() {
  // A function-local static runs its initializer only once, even when callers arrive at the same
  // time, so the bundle is registered only once.
  static const bool done = (InitGuiResources(), true);
  (void)done;
}

QIcon ProgramIcon() {
  InitResources();
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/ostrel/icons/%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

QPixmap FlagImage(int index) {
  InitResources();
  if (index < 0 || index > 7) return QPixmap();
  return QPixmap(QStringLiteral(":/ostrel/flags/flag%1.png").arg(index));
}

}  // namespace ostrel::gui
