// `ostrel-clean search`: a find-like command over the search engine. Each option sets the
// criteria property of the same name; one line per match, in report order: the full path, or
// with --details also the attribute bits, the size and the three times.
#pragma once

#include <span>
#include <string>

#include "cli/command.h"

namespace ostrel::cli {

CommandHelp SearchCommandHelp();
// Throws UsageError for a bad option or value; returns 1 when the search itself failed.
int RunSearchCommand(CommandContext& context, std::span<const std::string> args);

}  // namespace ostrel::cli
