// UTF-8 decoding and encoding shared by the backends: the native text of POSIX, and of Windows
// where the ANSI code page is UTF-8; also the test for valid UTF-8 that decides how a legacy
// text file is read. A byte outside any valid sequence is one character of its own,
// kInvalidByteBase + byte (a lone low surrogate, never a real character), so that every text
// decodes and encodes back to the same bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel::platform {

inline constexpr char32_t kInvalidByteBase = 0xDC00;

// True for the characters that stand for a byte outside any valid sequence.
inline bool IsInvalidByteChar(char32_t ch) {
  return ch >= kInvalidByteBase + 0x80 && ch <= kInvalidByteBase + 0xFF;
}

// Decodes the character at `pos` and advances `pos` past it; false at the end of the text.
bool DecodeUtf8Char(std::string_view text, std::size_t& pos, char32_t& ch);

// Appends the UTF-8 form of `ch`; an invalid-byte character appends its byte, and anything
// else that UTF-8 cannot hold (other surrogates, values past U+10FFFF) appends U+FFFD.
void AppendUtf8Char(std::string& out, char32_t ch);

}  // namespace ostrel::platform
