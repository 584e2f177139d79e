/*
 * Builds a command line for the platform's interpreter and opens it as a read pipe. It collects
 * all standard output in 4096-byte chunks, then closes the pipe to get the exit code. Standard
 * error goes to the null device on both platforms. A pipe that cannot be opened gives empty output
 * and exit code -1.
 */
#include "support/run_program.h"

#include <cstdio>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace ostrel::test {
namespace {

#ifdef _WIN32
std::string CommandLine(const std::string& program, const std::string& arguments) {
  std::string path = program;
  // An absolute POSIX path is reached through Wine's Z: drive; all separators then become
  // backslashes.
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  // cmd.exe drops the outer quotes of a line that begins with one.
  return "\"\"" + path + "\" " + arguments + " 2>NUL\"";
}
std::FILE* OpenPipe(const std::string& command) {
  // Binary mode keeps "\r\n" in the output as the program wrote it.
  return _popen(command.c_str(), "rb");
}
int ClosePipe(std::FILE* pipe) {
  return _pclose(pipe);
}
#else
std::string CommandLine(const std::string& program, const std::string& arguments) {
  return "'" + program + "' " + arguments + " 2>/dev/null";
}
std::FILE* OpenPipe(const std::string& command) {
  return popen(command.c_str(), "r");
}
int ClosePipe(std::FILE* pipe) {
  const int status = pclose(pipe);
  // A failed pclose or a child killed by a signal both give -1.
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::string& arguments) {
  ProgramRun run;
  std::FILE* pipe = OpenPipe(CommandLine(program, arguments));
  if (pipe == nullptr) return run;
  char buffer[4096];
  // Reading stops when fread returns 0, at end of output or on an error.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.output.append(buffer, n);
  }
  run.exitCode = ClosePipe(pipe);
  return run;
}

}  // namespace ostrel::test
