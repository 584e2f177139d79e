/*
 * Hands the command line to RunProgram and returns its exit code.
 */
#include "gui/program.h"

int main(int argc, char** argv) {
  return ostrel::gui::RunProgram(argc, argv);
}
