// `ostrel-clean drives`: the drive items of Full clear's check-list, one per line, then the
// Location text of every fixed and removable drive.
#pragma once

#include <span>
#include <string>

#include "cli/command.h"

namespace ostrel::cli {

CommandHelp DrivesCommandHelp();
int RunDrivesCommand(CommandContext& context, std::span<const std::string> args);

}  // namespace ostrel::cli
