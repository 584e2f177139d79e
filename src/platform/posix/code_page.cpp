// The native text of the POSIX build is UTF-8. Case folding and the letter test ask the C
// library with a UTF-8 locale of our own, so they do not depend on the locale the program runs
// under; plain ASCII takes a shortcut because nearly every file name is ASCII.
#include "platform/code_page.h"

#include "platform/case_folding.h"

#include <locale.h>
#include <wctype.h>

#include <array>
#include <cstdint>

#include "platform/utf8.h"

namespace ostrel::platform {
namespace {

locale_t Utf8Locale() {
  static const locale_t locale = [] {
    locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (made == static_cast<locale_t>(0)) made = newlocale(LC_CTYPE_MASK, "C.utf8", nullptr);
    return made;  // may stay 0: then only ASCII is folded
  }();
  return locale;
}

// Windows-1251 bytes 0x80 to 0xFF; 0x98 has no character and becomes U+FFFD.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

char32_t Cp1251ToUnicode(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);  // А..я in alphabet order
  return kCp1251High[byte - 0x80];
}

}  // namespace

bool NextChar(std::string_view text, std::size_t& pos, char32_t& ch) {
  if (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) {
    ch = static_cast<unsigned char>(text[pos++]);
    return true;
  }
  return DecodeUtf8Char(text, pos, ch);
}

void AppendChar(std::string& out, char32_t ch) {
  AppendUtf8Char(out, ch);
}

namespace {

// The folding (case_folding.h), the upper-case form and the letter test of the Basic
// Multilingual Plane, the last two asked of the C library, once, and all kept in tables: names
// and texts are compared character by character in every scan.
struct BmpTables {
  std::uint16_t lower[0x10000] = {};  // 0: the lower-case form lies beyond the plane; ask again
  std::uint16_t upper[0x10000] = {};  // the same for the upper-case form
  std::uint64_t alnum[0x10000 / 64] = {};

  BmpTables() {
    const locale_t locale = Utf8Locale();
    for (char32_t ch = 0; ch < 0x10000; ++ch) {
      char32_t folded = ch;
      char32_t raised = ch;
      bool letterOrDigit = false;
      if (ch >= 0xD800 && ch <= 0xDFFF) {
        // invalid bytes fold to themselves and are no letters
      } else if (ch < 0x80 || locale == static_cast<locale_t>(0)) {
        folded = SimpleCaseFold(ch);  // the folding needs no locale
        raised = (ch >= 'a' && ch <= 'z') ? ch - ('a' - 'A') : ch;
        letterOrDigit =
            (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
      } else {
        folded = SimpleCaseFold(ch);
        raised = static_cast<char32_t>(towupper_l(static_cast<wint_t>(ch), locale));
        letterOrDigit = iswalnum_l(static_cast<wint_t>(ch), locale) != 0;
      }
      lower[ch] = folded < 0x10000 ? static_cast<std::uint16_t>(folded) : 0;
      upper[ch] = raised < 0x10000 ? static_cast<std::uint16_t>(raised) : 0;
      if (letterOrDigit) alnum[ch / 64] |= std::uint64_t{1} << (ch % 64);
    }
  }
};

const BmpTables& Tables() {
  static const auto* const tables = new BmpTables();  // kept for the whole run
  return *tables;
}

}  // namespace

char32_t FoldChar(char32_t ch) {
  if (ch < 0x80) return (ch >= 'A' && ch <= 'Z') ? ch + ('a' - 'A') : ch;
  if (ch < 0x10000) {
    const std::uint16_t folded = Tables().lower[ch];
    if (folded != 0 || ch == 0) return folded;
  }
  return SimpleCaseFold(ch);
}

char32_t UpperChar(char32_t ch) {
  if (ch < 0x80) return (ch >= 'a' && ch <= 'z') ? ch - ('a' - 'A') : ch;
  if (ch < 0x10000) {
    const std::uint16_t raised = Tables().upper[ch];
    if (raised != 0 || ch == 0) return raised;
  }
  const locale_t locale = Utf8Locale();
  if (locale == static_cast<locale_t>(0)) return ch;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(ch), locale));
}

std::string LowerCase(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t pos = 0;
  char32_t ch = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      result += (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte + ('a' - 'A'))
                                             : static_cast<char>(byte);
      ++pos;
      continue;
    }
    NextChar(text, pos, ch);
    AppendChar(result, FoldChar(ch));
  }
  return result;
}

bool IsLetterOrDigit(char32_t ch) {
  if (ch < 0x80) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
  }
  if (ch < 0x10000) return (Tables().alnum[ch / 64] >> (ch % 64)) & 1u;
  if (ch > 0x10FFFF) return false;
  const locale_t locale = Utf8Locale();
  if (locale == static_cast<locale_t>(0)) return false;
  return iswalnum_l(static_cast<wint_t>(ch), locale) != 0;
}

std::u16string NativeToUtf16(std::string_view text) {
  std::u16string result;
  result.reserve(text.size());
  std::size_t pos = 0;
  char32_t ch = 0;
  while (NextChar(text, pos, ch)) {
    if (ch >= 0x10000) {
      ch -= 0x10000;
      result += static_cast<char16_t>(0xD800 + (ch >> 10));
      result += static_cast<char16_t>(0xDC00 + (ch & 0x3FF));
    } else {
      result += static_cast<char16_t>(ch);  // an invalid byte stays a lone 0xDC80..0xDCFF
    }
  }
  return result;
}

std::string Utf16ToNative(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    AppendChar(result, unit);
  }
  return result;
}

bool NativeTextIsUtf8() {
  return true;
}

std::string Utf8ToNative(std::string_view text) {
  return std::string(text);
}

std::string LegacyTextToNative(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string result;
  result.reserve(bytes.size() * 2);
  for (char byte : bytes) AppendChar(result, Cp1251ToUnicode(static_cast<unsigned char>(byte)));
  return result;
}

}  // namespace ostrel::platform
