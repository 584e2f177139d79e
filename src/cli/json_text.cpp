/*
 * Writes texts into JSON output. AppendJsonString walks the text one decoded character at a time
 * and picks an escape for each, and AppendHex gives the exact bytes for when the text had to lose
 * some.
 */
#include "cli/json_text.h"

#include <cstdio>

#include "platform/utf8.h"

namespace ostrel::cli {

void AppendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  std::size_t pos = 0;
  std::size_t start = 0;
  char32_t ch = 0;
  while (start = pos, platform::DecodeUtf8Char(text, pos, ch)) {
    if (platform::IsInvalidByteChar(ch)) {
      out.append("\xEF\xBF\xBD");  // U+FFFD
    } else if (ch == '"' || ch == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(ch));
    } else if (ch == '\n') {
      out.append("\\n");
    } else if (ch == '\t') {
      out.append("\\t");
    } else if (ch == '\r') {
      out.append("\\r");
    } else if (ch < 0x20 || ch == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(ch));
      out.append(escape);
    } else {
      // The original bytes are copied, so a valid multi-byte character passes through unchanged.
      out.append(text.substr(start, pos - start));
    }
  }
  out.push_back('"');
}

void AppendHex(std::string& out, std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0xF]);
  }
}

}  // namespace ostrel::cli
