/*
 * Decodes UTF-8 one character at a time without ever failing, and encodes characters back, so any
 * byte string survives the round trip. A byte that starts no valid sequence decodes alone to
 * kInvalidByteBase + byte, and AppendUtf8Char turns that back into the byte. IsValidUtf8 is a full
 * decode that stops at the first such character.
 */
#include "platform/utf8.h"

#include "platform/code_page.h"

namespace ostrel::platform {
namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

bool DecodeUtf8Char(std::string_view text, std::size_t& pos, char32_t& ch) {
  if (pos >= text.size()) return false;
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ch = lead;
    ++pos;
    return true;
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  // The lead ranges leave out 0xC0, 0xC1 and 0xF5 to 0xFF, which can only begin overlong or
  // too-large forms. Those leads keep length 0 and become invalid bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  }
  // A sequence that is cut off or broken consumes only its lead. "C3 A9" gives 0xE9, but a lone
  // "C3" becomes kInvalidByteBase + 0xC3 and the next byte is decoded afresh.
  if (length != 0 && pos + length <= text.size()) {
    bool valid = true;
    for (std::size_t i = 1; i < length; ++i) {
      const auto byte = static_cast<unsigned char>(text[pos + i]);
      if (!IsContinuation(byte)) {
        valid = false;
        break;
      }
      value = (value << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    if (valid && value >= minimum && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) {
      ch = value;
      pos += length;
      return true;
    }
  }
  ch = kInvalidByteBase + lead;
  ++pos;
  return true;
}

void AppendUtf8Char(std::string& out, char32_t ch) {
  // Tested before the surrogate rule, since the invalid-byte characters are surrogates that must
  // come back as their own byte.
  if (IsInvalidByteChar(ch)) {
    out += static_cast<char>(ch - kInvalidByteBase);
    return;
  }
  if ((ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) ch = 0xFFFD;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  char32_t ch = 0;
  while (DecodeUtf8Char(text, pos, ch)) {
    if (IsInvalidByteChar(ch)) return false;
  }
  return true;
}

}  // namespace ostrel::platform
