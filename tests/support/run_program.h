// Runs a built program of the project as a user would, through the system's command
// interpreter, and collects what it writes to its standard output.
#pragma once

#include <string>

namespace ostrel::test {

struct ProgramRun {
  std::string output;  // standard output; standard error is dropped
  int exitCode = -1;   // the program's exit code; -1 when it did not end normally
};

// Runs `program` with `arguments` (already quoted for the interpreter: single quotes on POSIX,
// double quotes on Windows). A POSIX path of the build tree given to a Windows build running
// under Wine is reached through Wine's Z: drive.
ProgramRun RunProgram(const std::string& program, const std::string& arguments);

}  // namespace ostrel::test
