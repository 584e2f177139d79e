// The usage tree in the JSON export format of ncdu (major version 1, minor 2: with the count of
// hard links), so that `ncdu -f FILE` browses a scan made here.
#pragma once

#include <cstdint>
#include <ostream>

#include "tools/usage_tree.h"

namespace ostrel::tools {

// Writes every root of `tree` (ncdu's format holds one top folder: with several roots, each
// after the first goes into a file of its own, so only the first is written) with what is
// still there. `timestamp` goes into the metadata (seconds since 1970). False when the stream
// failed.
bool WriteNcduExport(const UsageTree& tree, UsageIndex root, std::int64_t timestamp,
                     std::ostream& out);

}  // namespace ostrel::tools
