/*
 * Each path comes from a build-time macro, copied once into a function-local static and returned
 * by reference.
 */
#include "support/build_paths.h"

namespace ostrel::test {

const std::string& SourceDir() {
  static const std::string dir = OSTREL_SOURCE_DIR;
  return dir;
}

const std::string& CleanProgram() {
  static const std::string program = OSTREL_CLEAN_EXE;
  return program;
}

const std::string& DesktopProgramDir() {
  static const std::string dir = OSTREL_PROGRAM_DIR;
  return dir;
}

}  // namespace ostrel::test
