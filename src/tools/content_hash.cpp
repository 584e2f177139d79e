#include "tools/content_hash.h"

#include <algorithm>

#include "platform/duplicate_files.h"

// The Windows builds take xxHash as a header only (its functions compiled in here).
#ifdef _WIN32
#define XXH_INLINE_ALL
#endif
#include <xxhash.h>

namespace ostrel::tools {
namespace {

// Reads `count` bytes at `offset`; false when the file ends before or the read fails.
bool ReadExactly(platform::ContentReader& reader, char* buffer, std::size_t count,
                 std::int64_t offset) {
  while (count > 0) {
    const std::ptrdiff_t got = reader.ReadAt(buffer, count, offset);
    if (got <= 0) return false;
    buffer += got;
    count -= static_cast<std::size_t>(got);
    offset += got;
  }
  return true;
}

struct StateDeleter {
  void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

}  // namespace

std::optional<std::uint64_t> QuickHash(platform::ContentReader& reader, std::int64_t size,
                                       std::vector<char>& buffer) {
  buffer.resize(std::max<std::size_t>(buffer.size(), 2 * kEndBlock));
  if (!ReadExactly(reader, buffer.data(), kEndBlock, 0) ||
      !ReadExactly(reader, buffer.data() + kEndBlock, kEndBlock,
                   size - static_cast<std::int64_t>(kEndBlock))) {
    return std::nullopt;
  }
  return XXH3_64bits(buffer.data(), 2 * kEndBlock);
}

std::optional<ContentHash> WholeHash(platform::ContentReader& reader, std::int64_t size,
                                     std::vector<char>& buffer, std::uint64_t& read) {
  if (buffer.size() < 2 * kEndBlock) buffer.resize(2 * kEndBlock);
  const std::size_t block = buffer.size();
  XXH128_hash_t hash{};
  if (size <= static_cast<std::int64_t>(block)) {
    // One read, and one more that must find the end: a file that grew is not this file.
    const std::size_t count = static_cast<std::size_t>(size);
    if (!ReadExactly(reader, buffer.data(), count, 0)) return std::nullopt;
    char extra = 0;
    if (reader.ReadAt(&extra, 1, size) != 0) return std::nullopt;
    read += count;
    hash = XXH3_128bits(buffer.data(), count);
  } else {
    std::unique_ptr<XXH3_state_t, StateDeleter> state(XXH3_createState());
    if (!state || XXH3_128bits_reset(state.get()) == XXH_ERROR) return std::nullopt;
    std::int64_t offset = 0;
    for (;;) {
      const std::ptrdiff_t got = reader.ReadAt(buffer.data(), block, offset);
      if (got < 0) return std::nullopt;
      if (got == 0) break;
      XXH3_128bits_update(state.get(), buffer.data(), static_cast<std::size_t>(got));
      offset += got;
      if (offset > size) return std::nullopt;
    }
    if (offset != size) return std::nullopt;
    read += static_cast<std::uint64_t>(size);
    hash = XXH3_128bits_digest(state.get());
  }
  return ContentHash{hash.low64, hash.high64};
}

}  // namespace ostrel::tools
