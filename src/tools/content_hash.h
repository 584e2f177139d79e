// Hashes of file content for the duplicate finder (XXH3): a quick one of a file's first and
// last blocks, and the 128-bit one of its whole content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "tools/duplicate_groups.h"

namespace ostrel::platform {
class ContentReader;
}

namespace ostrel::tools {

// The block at each end of a file that the quick hash reads. A file no larger than
// kWholeReadLimit is read whole at once instead: as cheap as two blocks, and never again.
inline constexpr std::size_t kEndBlock = 4096;
inline constexpr std::int64_t kWholeReadLimit = 16 * 1024;

// Hashes the first and last kEndBlock bytes of a file of `size` bytes (larger than
// kWholeReadLimit); nullopt when it cannot read them all. `buffer` holds 2 * kEndBlock bytes.
std::optional<std::uint64_t> QuickHash(platform::ContentReader& reader, std::int64_t size,
                                       std::vector<char>& buffer);

// Hashes the whole content of a file of `size` bytes, reading it front to back with `buffer`;
// nullopt when it cannot be read or is not `size` bytes long now. `read` grows by the bytes
// read.
std::optional<ContentHash> WholeHash(platform::ContentReader& reader, std::int64_t size,
                                     std::vector<char>& buffer, std::uint64_t& read);

}  // namespace ostrel::tools
