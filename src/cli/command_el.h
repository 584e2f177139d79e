// `ostrel-clean el`: the invalid-shortcut search, as its window runs it.
#pragma once

#include <span>
#include <string>

#include "cli/command.h"

namespace ostrel::cli {

CommandHelp InvalidShortcutsCommandHelp();
int RunInvalidShortcutsCommand(CommandContext& context, std::span<const std::string> args);

}  // namespace ostrel::cli
