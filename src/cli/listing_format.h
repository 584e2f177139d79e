// The forms of a tool command's listing: the tab-separated lines for reading (the default),
// JSON Lines for scripts (--json), and bare paths ended by NUL bytes for "xargs -0" (--null).
// Every listing command (search, qc, fc, pp, el) takes both options from here.
#pragma once

#include "cli/arguments.h"

namespace ostrel::cli {

enum class ListingFormat { kText, kJson, kNull };

#define OSTREL_JSON_HELP(summary)                                                           \
  "print JSON Lines instead: one object per row (path, folder, name, type, size, created, " \
  "modified, accessed, attributes), then one object with \"summary\": true (" summary       \
  "). A "                                                                                   \
  "path that is not valid UTF-8 is written with U+FFFD for each stray byte and also, "      \
  "exactly, as hexadecimal digits in \"path_hex\""

inline constexpr OptionSpec kJsonOption = {
    .name = "--json",
    .help = OSTREL_JSON_HELP("rows, bytes, and after --delete what was deleted and left")};
// The same for the search, which deletes nothing.
inline constexpr OptionSpec kSearchJsonOption = {.name = "--json",
                                                 .help = OSTREL_JSON_HELP("rows, bytes")};
#undef OSTREL_JSON_HELP

inline constexpr OptionSpec kNullOption = {
    .name = "--null",
    .help =
        "print each row's path followed by a NUL byte, exactly as its bytes are, and "
        "nothing else on standard output (for xargs -0)"};

inline constexpr OptionSpec kQuietOption = {
    .name = "--quiet",
    .help =
        "draw no progress line on standard error (it is drawn only when standard error is a "
        "terminal)"};

// The form the options ask for; a UsageError when both are given.
ListingFormat ListingFormatOf(const ParsedArguments& parsed);

}  // namespace ostrel::cli
