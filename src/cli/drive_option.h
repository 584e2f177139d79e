// The option by which Full clear and the empty-folder search take folders in place of the
// drives: both treat it alike.
#pragma once

#include "cli/arguments.h"

namespace ostrel::cli {

inline constexpr OptionSpec kDriveOption = {
    .name = "--drive",
    .takesValue = true,
    .valueName = "ROOT",
    .help =
        "search this folder instead of the drives; one that is no folder is named on "
        "standard error, the others are searched, and the status is 1",
    .kind = ValueKind::kFolder,
    .repeatable = true};

}  // namespace ostrel::cli
