#include "gui/program.h"

#include <QApplication>

namespace ostrel::gui {

int RunProgram(int argc, char** argv) {
  QApplication app(argc, argv);
  return 0;
}

}  // namespace ostrel::gui
