// Where the tests find the source tree and the built programs. The paths are compiled into one
// small file only, so that every other test file is the same whatever folder the clone lies in
// (and a compiler cache shared by several clones serves them all).
#pragma once

#include <string>

namespace ostrel::test {

// The source tree: shipped language files, skins, guides, manual pages.
const std::string& SourceDir();
// The built command-line program `ostrel-clean`.
const std::string& CleanProgram();
// The folder of the built desktop program; empty where it is not built.
const std::string& DesktopProgramDir();

}  // namespace ostrel::test
