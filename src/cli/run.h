// The command-line front end: parses the arguments and runs one command.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/services.h"

namespace ostrel::cli {

// Runs the command line with the native services, printing to the standard streams; returns
// the process exit status (2 for a usage error).
int Run(int argc, char** argv);

// Runs the arguments after the program name with the given services and streams, so that
// tests run commands in-process.
// `progressFd`: where a progress line may be drawn (CommandContext::progressFd).
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        platform::Services& services, int progressFd = -1);

}  // namespace ostrel::cli
