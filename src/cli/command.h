// What every command of ostrel-clean gets and provides. A command lives in a file of its own
// (command_<name>.cpp) and has one line in the table of commands.cpp.
#pragma once

#include <cstdio>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/services.h"
#include "settings/program_folders.h"

namespace ostrel::cli {

// The options given before the command. Each has a line in the table of global options in
// run.cpp that fills it in.
struct GlobalOptions {
  // --config-dir DIR: the folder of Config.ini and ignore.ini for this run; empty: their usual
  // place (beside the executable when it is writable, else the user's settings folder).
  std::string configDir;

  // --lang NAME: the language of the texts for this run instead of the one stored in Config.ini.
  std::optional<std::string> lang;

  // Where the program's files are for this run, with --config-dir applied.
  settings::ProgramFolders Folders(platform::FileSystem& fileSystem) const {
    return settings::NativeProgramFolders(fileSystem, configDir);
  }
};

struct CommandContext {
  std::ostream& out;
  std::ostream& err;
  platform::Services& services;
  const GlobalOptions& options;
  // The process's own C streams when `out` and `err` are the standard streams; null when the
  // command runs in a test with streams of its own.
  std::FILE* outFile = nullptr;
  std::FILE* errFile = nullptr;
};

struct Command {
  std::string_view name;
  std::string_view summary;  // one line for the program's help
  // The command's own help, printed for "ostrel-clean <name> --help".
  std::string (*usage)();
  // Runs the command with the words after its name; returns the exit status. Throws
  // UsageError (arguments.h) for a mistake in its arguments.
  int (*run)(CommandContext& context, std::span<const std::string> args);
};

// Every command, in the order the help lists them.
std::span<const Command> Commands();

// Runs `body` with C streams for the output and the messages: the process's own when the
// context has them, else temporary files whose text is copied to the context's streams
// afterwards. For commands that write through C streams.
int RunWithCFiles(CommandContext& context,
                  const std::function<int(std::FILE* out, std::FILE* err)>& body);

}  // namespace ostrel::cli
