// `ostrel-clean completions bash|zsh|fish`: prints the shell's completion script, made from the
// table of commands and options (shell_completions.h). The build installs its output.
#pragma once

#include <span>
#include <string>

#include "cli/command.h"

namespace ostrel::cli {

CommandHelp CompletionsCommandHelp();
// Throws UsageError for a missing or unknown shell.
int RunCompletionsCommand(CommandContext& context, std::span<const std::string> args);

}  // namespace ostrel::cli
