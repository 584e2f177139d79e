// `ostrel-clean fc`: Full clear, as its window runs it.
#pragma once

#include <span>
#include <string>

#include "cli/command.h"

namespace ostrel::cli {

CommandHelp FullClearCommandHelp();
int RunFullClearCommand(CommandContext& context, std::span<const std::string> args);

}  // namespace ostrel::cli
