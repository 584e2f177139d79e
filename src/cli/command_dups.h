// `ostrel-clean dups`: the duplicate finder, and what to do with the extra copies.
#pragma once

#include <span>
#include <string>

#include "cli/command.h"

namespace ostrel::cli {

CommandHelp DuplicatesCommandHelp();
int RunDuplicatesCommand(CommandContext& context, std::span<const std::string> args);

}  // namespace ostrel::cli
