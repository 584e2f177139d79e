// `ostrel-clean pp`: the empty-folder search, as its window runs it.
#pragma once

#include <span>
#include <string>

#include "cli/command.h"

namespace ostrel::cli {

CommandHelp EmptyFoldersCommandHelp();
int RunEmptyFoldersCommand(CommandContext& context, std::span<const std::string> args);

}  // namespace ostrel::cli
