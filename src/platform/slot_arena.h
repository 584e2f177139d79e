// Variable-size slots in blocks, addressed by 32-bit numbers: the storage behind the compact
// lists (folder listings, result rows) that may hold a million entries. Blocks grow from small
// (most lists hold a few entries) to 1 MB and are never moved or copied, so a growing list
// needs no second copy of what it holds. Numbers in a slot are stored in as few bytes as they
// need: one byte below 128, seven bits more per byte above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ostrel::platform {

class SlotArena {
 public:
  // `bytes` writable bytes for a new slot, and the slot's number in `slot`. Throws
  // std::length_error when the slot is larger than a block or the arena cannot address more.
  char* Allocate(std::size_t bytes, std::uint32_t& slot);
  const char* At(std::uint32_t slot) const {
    return blocks_[slot >> kPosBits].bytes.get() + (slot & ((1u << kPosBits) - 1));
  }
  char* At(std::uint32_t slot) {
    return blocks_[slot >> kPosBits].bytes.get() + (slot & ((1u << kPosBits) - 1));
  }
  // Forgets every slot and gives the memory back.
  void clear() { std::vector<Block>().swap(blocks_); }
  std::size_t BlockCount() const { return blocks_.size(); }

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::uint32_t capacity = 0;
    std::uint32_t used = 0;
  };
  static constexpr unsigned kPosBits = 20;

  std::vector<Block> blocks_;
};

inline char* PutVarint(char* out, std::uint64_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<char>(value);
  return out;
}

inline std::uint64_t GetVarint(const char*& in) {
  std::uint64_t value = 0;
  for (unsigned shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*in++);
    value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return value;
  }
}

inline std::size_t VarintBytes(std::uint64_t value) {
  std::size_t bytes = 1;
  for (; value >= 0x80; value >>= 7) ++bytes;
  return bytes;
}

}  // namespace ostrel::platform
