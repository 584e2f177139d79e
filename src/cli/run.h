// The command-line front end: parses the arguments and runs one command.
#pragma once

namespace ostrel::cli {

// Runs the command line; returns the process exit status (2 for a usage error).
int Run(int argc, char** argv);

}  // namespace ostrel::cli
