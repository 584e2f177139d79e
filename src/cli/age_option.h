// The option by which Quick clear and Full clear keep recent files: both treat it alike.
#pragma once

#include <cstdint>
#include <optional>

#include "cli/arguments.h"

namespace ostrel::cli {

inline constexpr OptionSpec kOlderThanOption = {
    .name = "--older-than",
    .takesValue = true,
    .valueName = "DAYS",
    .help =
        "list only files last changed at least DAYS days ago (written, or made, unpacked or "
        "renamed; a whole number; 0 lists files of any age), in place of the MinAgeDays setting "
        "of Config.ini"};

// The days of "--older-than", or nullopt when it is not given; a usage error for anything but
// a whole number from 0 to 36500.
std::optional<std::int32_t> OlderThanDays(const ParsedArguments& parsed);

}  // namespace ostrel::cli
