// The --delete and --trash options that qc, fc, pp and el share, and what they ask for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/arguments.h"

namespace ostrel::cli {

inline constexpr OptionSpec kTrashOption = {
    .name = "--trash",
    .help =
        "as --delete, but move to the Trash (the Recycle Bin on Windows) instead of "
        "deleting, and record the pass so that 'ostrel-clean undo' can put it back; an "
        "entry whose drive has no Trash is kept"};

struct DeletionRequest {
  bool run = false;                       // --delete or --trash was given
  std::optional<std::string> trashState;  // --trash: the folder the pass's record goes in
};

// What the options ask for; a UsageError when both are given.
DeletionRequest RequestedDeletion(const ParsedArguments& parsed);

}  // namespace ostrel::cli
