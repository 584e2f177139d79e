// `ostrel-clean qc`: Quick clear, as its window runs it.
#pragma once

#include <span>
#include <string>

#include "cli/command.h"

namespace ostrel::cli {

CommandHelp QuickClearCommandHelp();
int RunQuickClearCommand(CommandContext& context, std::span<const std::string> args);

}  // namespace ostrel::cli
