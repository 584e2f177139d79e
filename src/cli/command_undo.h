// `ostrel-clean undo`: puts back what a pass moved to the Trash.
#pragma once

#include <span>
#include <string>

#include "cli/command.h"

namespace ostrel::cli {

CommandHelp UndoCommandHelp();
int RunUndoCommand(CommandContext& context, std::span<const std::string> args);

}  // namespace ostrel::cli
