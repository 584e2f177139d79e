/*
 * Fills formats that translators write with texts. The format is scanned once and plain characters
 * are copied. Each conversion is parsed into index, alignment, width and precision. One argument
 * is then cut to whole characters by Prefix and padded.
 */
#include "lang/text_format.h"

#include <cstddef>
#include <vector>

#include "platform/code_page.h"

namespace ostrel::lang {
namespace {

bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// Reads a decimal number at `pos`; nullopt when there is no digit. Large numbers saturate, so a
// width of a billion blanks cannot be asked for.
std::optional<std::size_t> ReadNumber(std::string_view text, std::size_t& pos) {
  // The cap keeps every width and index at 4096 or below, so "%99999999999s" asks for 4096 blanks
  // and value cannot overflow.
  constexpr std::size_t kLimit = 4096;
  if (pos >= text.size() || !IsDigit(text[pos])) return std::nullopt;
  std::size_t value = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    value = value * 10 + static_cast<std::size_t>(text[pos] - '0');
    if (value > kLimit) value = kLimit;
    ++pos;
  }
  return value;
}

// The first `count` characters of `text` and how many characters were taken.
std::string_view Prefix(std::string_view text, std::size_t count, std::size_t& taken) {
  std::size_t pos = 0;
  taken = 0;
  char32_t ch;
  while (taken < count) {
    std::size_t before = pos;
    // Stops at the end of text. A count beyond its length (npos when there is no precision) gives
    // the whole text, and taken is then its character count.
    if (!platform::NextChar(text, pos, ch)) return text.substr(0, before);
    ++taken;
  }
  return text.substr(0, pos);
}

}  // namespace

std::optional<std::string> FormatWithTexts(std::string_view format,
                                           std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> texts(args);
  std::string out;
  std::size_t next = 0;
  std::size_t pos = 0;
  while (pos < format.size()) {
    const char ch = format[pos++];
    if (ch != '%') {
      out += ch;
      continue;
    }
    if (pos < format.size() && format[pos] == '%') {
      out += '%';
      ++pos;
      continue;
    }
    // [index ":"] ["-"] [width] ["." precision] type
    std::optional<std::size_t> width = ReadNumber(format, pos);
    // A number followed by ':' is an index, not a width. With ("a","b"), "%1:s" gives "b", and a
    // following plain "%s" asks for index 2, which gives nullopt.
    if (width && pos < format.size() && format[pos] == ':') {
      next = *width;
      width.reset();
      ++pos;
    }
    bool leftAligned = false;
    // The "-" is accepted only before the width, so "%-5s" aligns left while "%5-s" gives nullopt.
    if (!width && pos < format.size() && format[pos] == '-') {
      leftAligned = true;
      ++pos;
    }
    if (!width) width = ReadNumber(format, pos);
    std::optional<std::size_t> precision;
    if (pos < format.size() && format[pos] == '.') {
      ++pos;
      precision = ReadNumber(format, pos);
      if (!precision) return std::nullopt;
    }
    if (pos >= format.size() || (format[pos] != 's' && format[pos] != 'S')) return std::nullopt;
    ++pos;
    // An index or count beyond the texts gives nullopt rather than reading past args.
    if (next >= texts.size()) return std::nullopt;
    std::string_view text = texts[next++];
    std::size_t length = 0;
    text = Prefix(text, precision.value_or(std::string_view::npos), length);
    // Width counts characters, not bytes. "%5s" with "ab" puts three blanks in front, and a text
    // as long as the width or longer gets none.
    const std::size_t padding = width && *width > length ? *width - length : 0;
    if (!leftAligned) out.append(padding, ' ');
    out += text;
    if (leftAligned) out.append(padding, ' ');
  }
  return out;
}

}  // namespace ostrel::lang
