/*
 * Implements the completions command: it takes exactly one shell name, asks CompletionScript for
 * that shell's script and prints it, turning a missing, extra or unknown name into a UsageError.
 */
#include "cli/command_completions.h"

#include <ostream>

#include "cli/arguments.h"
#include "cli/shell_completions.h"

namespace ostrel::cli {

CommandHelp CompletionsCommandHelp() {
  return {.description =
              "Prints the script that completes the commands, options and values of "
              "ostrel-clean in the shell named: bash, zsh or fish. The package installs them where "
              "each shell finds them.\n"
              "By hand: source <(ostrel-clean completions bash)",
          .operands = CompletionShells(),
          .operandsUsage = "bash|zsh|fish"};
}

int RunCompletionsCommand(CommandContext& context, std::span<const std::string> args) {
  // With an empty option table, any option given is a UsageError.
  const ParsedArguments parsed = ParseArguments(args, {});
  if (parsed.positionals().size() != 1) throw UsageError("name one shell: bash, zsh or fish");
  const std::optional<std::string> script = CompletionScript(parsed.positionals().front());
  if (!script) throw UsageError("unknown shell '" + parsed.positionals().front() + "'");
  context.out << *script;
  return 0;
}

}  // namespace ostrel::cli
