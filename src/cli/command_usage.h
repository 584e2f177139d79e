// `ostrel-clean usage`: where the space goes below one or more folders. Prints the largest
// folders (and files) with their sizes as `du -h` writes them, or JSON Lines, and writes the
// scan in ncdu's export format on request.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "cli/command.h"

namespace ostrel::cli {

CommandHelp UsageCommandHelp();
// Throws UsageError for a bad option; returns 1 when a folder was missing or could not be read
// (in whole or in part), 130 when interrupted.
int RunUsageCommand(CommandContext& context, std::span<const std::string> args);

// A size as `du -h` prints it: whole bytes below 1024, else one decimal below 10 of the unit
// and none above, rounded up, with K, M, G, T, P or E (powers of 1024).
std::string HumanSize(std::int64_t bytes);

}  // namespace ostrel::cli
