/*
 * Hands out slots by advancing the used count of the newest block. A slot number holds the block
 * index in its upper 12 bits and the offset inside the block in its lower 20 bits.
 */
#include "platform/slot_arena.h"

#include <algorithm>
#include <stdexcept>

namespace ostrel::platform {

char* SlotArena::Allocate(std::size_t bytes, std::uint32_t& slot) {
  constexpr std::uint32_t kFirstBlock = 512;
  constexpr std::uint32_t kLargest = 1u << kPosBits;
  if (bytes > kLargest) throw std::length_error("entry too large for its list");
  // When a slot does not fit in the newest block, the space left in that block is abandoned.
  if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < bytes) {
    if (blocks_.size() >= (std::size_t{1} << (32 - kPosBits))) {
      throw std::length_error("list too large");
    }
    std::uint32_t capacity =
        blocks_.empty() ? kFirstBlock : std::min(kLargest, blocks_.back().capacity * 2);
    // Capacity doubles from 512 up to 1 MB and is raised to fit one oversize slot: after a
    // 512-byte block, a 3000-byte request gets a 3000-byte block.
    capacity = std::max(capacity, static_cast<std::uint32_t>(bytes));
    Block block;
    block.bytes = std::make_unique_for_overwrite<char[]>(capacity);
    block.capacity = capacity;
    blocks_.push_back(std::move(block));
  }
  Block& block = blocks_.back();
  slot = (static_cast<std::uint32_t>(blocks_.size() - 1) << kPosBits) | block.used;
  char* out = block.bytes.get() + block.used;
  block.used += static_cast<std::uint32_t>(bytes);
  return out;
}

}  // namespace ostrel::platform
