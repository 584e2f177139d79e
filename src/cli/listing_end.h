// The end of a tool command's listing. The listing is what the user sees of a deletion, so a
// listing that did not reach the standard output (a full disk, a closed pipe) ends the command
// before anything is deleted.
#pragma once

#include <string_view>

#include "cli/command.h"

namespace ostrel::cli {

// Flushes the listing and tells whether all of it was written. When not, says so on the error
// stream ("ostrel-clean <command>: ..."); the command then ends with status 1.
bool ListingWritten(CommandContext& context, std::string_view command);

}  // namespace ostrel::cli
