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

#include "cli/arguments.h"
#include "platform/services.h"
#include "settings/program_folders.h"

namespace ostrel::cli {

// The options given before the command. Each has a line in the table of global options
// (commands.cpp); run.cpp fills them in.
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
  // The file descriptor of the messages' stream (2 in the program) on which a long scan or
  // deletion draws its progress line when it is a terminal; -1: none. Tests pass a
  // pseudo-terminal or a pipe.
  int progressFd = -1;
};

// A command's own help, printed for "ostrel-clean <name> --help" (help_text.h) and read by the
// shell completions.
struct CommandHelp {
  // What the command does: paragraphs separated by "\n", wrapped when printed.
  std::string_view description = {};
  // The options; the command's parser reads the same table.
  std::span<const OptionSpec> options = {};
  // The words the command takes after its options, for the completions (most take none).
  std::span<const std::string_view> operands = {};
  // How the operands are shown in the usage line: "bash|zsh|fish".
  std::string_view operandsUsage = {};
};

struct Command {
  std::string_view name;
  std::string_view summary;  // one line for the program's help
  CommandHelp (*help)();
  // Runs the command with the words after its name; returns the exit status. Throws
  // UsageError (arguments.h) for a mistake in its arguments.
  int (*run)(CommandContext& context, std::span<const std::string> args);
};

// Every command, in the order the help lists them.
std::span<const Command> Commands();

// The options before the command, in the order the help lists them.
std::span<const OptionSpec> GlobalOptionSpecs();

// The name the program is called by, in messages and in the completions.
inline constexpr std::string_view kProgram = "ostrel-clean";

// Runs `body` with C streams for the output and the messages: the process's own when the
// context has them, else temporary files whose text is copied to the context's streams
// afterwards. For commands that write through C streams.
int RunWithCFiles(CommandContext& context,
                  const std::function<int(std::FILE* out, std::FILE* err)>& body);

}  // namespace ostrel::cli
