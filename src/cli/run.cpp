/*
 * Runs one invocation. The global options are parsed first, then the next argument names the
 * command, which either prints its usage or runs with the arguments that follow. A UsageError ends
 * with status 2 and a hint to --help, naming the command when the command's own run threw it. Any
 * other std::exception that reaches Run(argc, argv) ends with status 1.
 */
#include "cli/run.h"

#include <cstdio>
#include <exception>
#include <iostream>

#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/help_text.h"
#include "ostrel/program_info.h"
#include "platform/interrupt.h"

namespace ostrel::cli {
namespace {

// The effect of the global options (their table is in commands.cpp) on this run.
void Apply(const ParsedArguments& parsed, GlobalOptions& options) {
  if (const auto dir = parsed.Value("--config-dir")) {
    // An empty --config-dir is refused; --lang is taken as given, including when it is absent.
    if (dir->empty()) throw UsageError("--config-dir needs a folder");
    options.configDir = *dir;
  }
  options.lang = parsed.Value("--lang");
}

const Command* FindCommand(std::string_view name) {
  for (const Command& command : Commands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// "--help" among a command's options (before a "--") asks for its usage.
bool AsksForHelp(std::span<const std::string> args) {
  for (const std::string& arg : args) {
    // A "--help" after "--" is left to the command.
    if (arg == "--") return false;
    if (arg == "--help") return true;
  }
  return false;
}

int RunWith(const std::vector<std::string>& args, CommandContext& context, GlobalOptions& options) {
  try {
    const ParsedArguments global = ParseArguments(args, GlobalOptionSpecs(), true);
    if (global.Has("--help")) {
      context.out << ProgramHelp();
      return 0;
    }
    if (global.Has("--version")) {
      context.out << info::kProgramName << " " << info::kVersion << "\n";
      return 0;
    }
    Apply(global, options);
    // consumed() counts the arguments the global options took, so args[consumed()] is the first
    // one left: for "--lang x search" it is "search".
    if (global.consumed() >= args.size()) throw UsageError("no command given");
    const std::string& name = args[global.consumed()];
    const Command* command = FindCommand(name);
    if (command == nullptr) throw UsageError("unknown command '" + name + "'");
    const std::span<const std::string> commandArgs =
        std::span<const std::string>(args).subspan(global.consumed() + 1);
    if (AsksForHelp(commandArgs)) {
      context.out << CommandUsage(*command);
      return 0;
    }
    // This inner catch lets a command's usage error name that command and point to its own --help.
    try {
      return command->run(context, commandArgs);
    } catch (const UsageError& error) {
      context.err << kProgram << " " << command->name << ": " << error.what() << "\n"
                  << "Run '" << kProgram << " " << command->name << " --help' for its usage.\n";
      return 2;
    }
  } catch (const UsageError& error) {
    context.err << kProgram << ": " << error.what() << "\n"
                << "Run '" << kProgram << " --help' for usage.\n";
    return 2;
  }
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        platform::Services& services, int progressFd) {
  GlobalOptions options;
  CommandContext context{out, err, services, options};
  context.progressFd = progressFd;
  return RunWith(args, context, options);
}

int Run(int argc, char** argv) {
  // argv[0] is skipped, and an argc of 0 gives no arguments.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  platform::Services services = platform::CreateNativeServices();
  GlobalOptions options;
  // The native run also hands over the C streams, which ListingWritten checks, and descriptor 2
  // for the progress line.
  CommandContext context{std::cout, std::cerr, services, options, stdout, stderr, 2};
  // Ctrl-C stops a scan or a deletion; a second one ends the program (interrupt.h).
  platform::InstallInterruptHandler();
  try {
    const int status = RunWith(args, context, options);
    std::cout.flush();
    return status;
  } catch (const std::exception& error) {
    std::cerr << kProgram << ": " << error.what() << "\n";
    return 1;
  }
}

}  // namespace ostrel::cli
