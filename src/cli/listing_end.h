// The end of a tool command's listing. The listing is what the user sees of a deletion, so a
// listing that did not reach the standard output (a full disk, a closed pipe) ends the command
// before anything is deleted.
#pragma once

#include <cstddef>
#include <string_view>

#include "cli/command.h"

namespace ostrel::cli {

// Flushes the listing and tells whether all of it was written. When not, says so on the error
// stream ("ostrel-clean <command>: ..."); the command then ends with status 1.
bool ListingWritten(CommandContext& context, std::string_view command);

// After Ctrl-C stopped a command's scan or deletion: says so on the error stream and gives the
// status the command ends with (platform::kInterruptedStatus); 0 when there was no Ctrl-C.
int InterruptedStatus(CommandContext& context, std::string_view command, bool scanStopped);

// The status of a command whose --delete or --trash pass kept entries (what was listed did not
// all go), so that a script or the timer learns that a clean was partial.
inline constexpr int kKeptEntriesStatus = 3;

// The status a tool command ends with once its listing and pass are done: 1 when it named a
// failure (`failed`), else kKeptEntriesStatus when its pass kept `left` entries, else 0.
constexpr int EndStatus(bool failed, std::size_t left) {
  if (failed) return 1;
  return left > 0 ? kKeptEntriesStatus : 0;
}

// How many rows a deletion step takes: small, so that Ctrl-C is seen soon after a file.
inline constexpr std::size_t kDeletionStep = 8;

}  // namespace ostrel::cli
