// Streaming decoders of the content scan: bytes in, characters out, one byte at a time, so a
// character may straddle two blocks of the file. Each Put and Finish hands every finished
// character to `deliver` (a callable taking a char32_t and returning true to stop) and returns true
// as soon as `deliver` asked to stop.
#pragma once

#include <cstdint>

#include "platform/code_page.h"

namespace ostrel::search::scan_detail {

// The character that stands for a byte outside any valid UTF-8 sequence (as NextChar reads it).
inline constexpr char32_t InvalidByteChar(unsigned char byte) {
  return 0xDC00 + byte;
}

// Length of the sequence that `lead` begins; 0 when it cannot begin one.
inline int Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether `byte` may stand at `index` (1 to 3) of a sequence begun by `lead`: no overlong forms,
// no surrogates, nothing above U+10FFFF.
inline bool Utf8ContinuationFits(unsigned char lead, int index, unsigned char byte) {
  if ((byte & 0xC0) != 0x80) return false;
  if (index == 1) {
    if (lead == 0xE0) return byte >= 0xA0;
    if (lead == 0xED) return byte <= 0x9F;
    if (lead == 0xF0) return byte >= 0x90;
    if (lead == 0xF4) return byte <= 0x8F;
  }
  return true;
}

class Utf8Decoder {
 public:
  // No sequence in the making: an ASCII byte is a character by itself.
  bool Idle() const { return count_ == 0; }

  template <class Emit>
  bool Put(unsigned char byte, Emit& deliver) {
    if (count_ == 0) {
      if (byte < 0x80) return deliver(static_cast<char32_t>(byte));
      length_ = static_cast<std::uint8_t>(Utf8SequenceLength(byte));
      if (length_ == 0) return deliver(InvalidByteChar(byte));
      bytes_[0] = byte;
      count_ = 1;
      return false;
    }
    if (Utf8ContinuationFits(bytes_[0], count_, byte)) {
      bytes_[count_++] = byte;
      if (count_ < length_) return false;
      count_ = 0;
      return deliver(Decoded());
    }
    // The sequence breaks off: each of its bytes is a character of its own, and `byte` is read
    // afresh (it may begin the next sequence).
    if (FlushBroken(deliver)) return true;
    return Put(byte, deliver);
  }

  template <class Emit>
  bool Finish(Emit& deliver) {
    return FlushBroken(deliver);
  }

 private:
  char32_t Decoded() const {
    char32_t ch = bytes_[0] & (0x7F >> length_);
    for (int i = 1; i < length_; ++i) ch = (ch << 6) | (bytes_[i] & 0x3F);
    return ch;
  }

  template <class Emit>
  bool FlushBroken(Emit& deliver) {
    const std::uint8_t count = count_;
    count_ = 0;
    for (std::uint8_t i = 0; i < count; ++i) {
      if (deliver(InvalidByteChar(bytes_[i]))) return true;
    }
    return false;
  }

  unsigned char bytes_[4] = {};
  std::uint8_t count_ = 0;
  std::uint8_t length_ = 0;
};

// UTF-16 in either byte order; surrogate pairs become one character, a lone surrogate stands
// for itself, an odd last byte is ignored.
class Utf16Decoder {
 public:
  explicit Utf16Decoder(bool bigEndian = false) : bigEndian_(bigEndian) {}

  template <class Emit>
  bool Put(unsigned char byte, Emit& deliver) {
    if (!hasOddByte_) {
      oddByte_ = byte;
      hasOddByte_ = true;
      return false;
    }
    hasOddByte_ = false;
    const auto unit =
        static_cast<char16_t>(bigEndian_ ? (oddByte_ << 8) | byte : (byte << 8) | oddByte_);
    return PutUnit(unit, deliver);
  }

  template <class Emit>
  bool PutUnit(char16_t unit, Emit& deliver) {
    if (high_ != 0) {
      const char16_t high = high_;
      high_ = 0;
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        return deliver(0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00));
      }
      if (deliver(static_cast<char32_t>(high))) return true;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      high_ = unit;
      return false;
    }
    return deliver(static_cast<char32_t>(unit));
  }

  template <class Emit>
  bool Finish(Emit& deliver) {
    hasOddByte_ = false;
    if (high_ == 0) return false;
    const char16_t high = high_;
    high_ = 0;
    return deliver(static_cast<char32_t>(high));
  }

 private:
  bool bigEndian_;
  bool hasOddByte_ = false;
  unsigned char oddByte_ = 0;
  char16_t high_ = 0;
};

#ifdef _WIN32
// The ANSI code page: UTF-8 where the system runs with it (the program's manifest asks for it),
// otherwise one byte, one character.
class NativeDecoder {
 public:
  bool Idle() const { return !utf8_ || utf8Decoder_.Idle(); }

  template <class Emit>
  bool Put(unsigned char byte, Emit& deliver) {
    if (utf8_) return utf8Decoder_.Put(byte, deliver);
    if (byte < 0x80) return deliver(static_cast<char32_t>(byte));
    const char text[1] = {static_cast<char>(byte)};
    std::size_t pos = 0;
    char32_t ch = byte;
    platform::NextChar(std::string_view(text, 1), pos, ch);
    return deliver(ch);
  }
  template <class Emit>
  bool Finish(Emit& deliver) {
    return utf8_ && utf8Decoder_.Finish(deliver);
  }

 private:
  bool utf8_ = platform::NativeTextIsUtf8();
  Utf8Decoder utf8Decoder_;
};
#else
// The native 8-bit text of POSIX is UTF-8.
using NativeDecoder = Utf8Decoder;
#endif

}  // namespace ostrel::search::scan_detail
