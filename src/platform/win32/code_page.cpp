// The native text of the Windows build is the ANSI code page: one byte per character, or two
// where a lead byte of a double-byte code page starts one, or UTF-8 where the system runs with
// UTF-8 as its ANSI code page. The system's conversions decide every character; what they say
// about single bytes and about the characters of the Basic Multilingual Plane is asked once and
// kept in tables, because names and texts are compared character by character in every scan.
#include <cstdint>
#include <string>

#include "platform/case_folding.h"
#include "platform/code_page.h"
#include "platform/utf8.h"
#include "platform/win32/windows_api.h"

namespace ostrel::platform {
namespace {

constexpr UINT kLegacyCodePage = 1251;  // the code page the language files were written in

struct AnsiCodePage {
  bool utf8 = false;
  char defaultChar = '?';  // what the code page writes for a character it lacks
  bool leadByte[256] = {};
  char32_t single[256] = {};  // a byte's character, or kInvalidByteBase + byte

  AnsiCodePage() {
    const UINT codePage = ::GetACP();
    utf8 = codePage == CP_UTF8;
    CPINFO info{};
    if (::GetCPInfo(CP_ACP, &info) && info.DefaultChar[0] != 0) {
      defaultChar = static_cast<char>(info.DefaultChar[0]);
    }
    for (unsigned byte = 0; byte < 256; ++byte) {
      single[byte] = byte < 0x80 ? byte : kInvalidByteBase + byte;
      if (byte < 0x80 || utf8) continue;
      if (::IsDBCSLeadByteEx(codePage, static_cast<BYTE>(byte))) {
        leadByte[byte] = true;
        continue;
      }
      const char in = static_cast<char>(byte);
      wchar_t out[2] = {};
      if (::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &in, 1, out, 2) == 1 &&
          (out[0] < 0xD800 || out[0] > 0xDFFF)) {
        single[byte] = out[0];
      }
    }
  }
};

const AnsiCodePage& Ansi() {
  static const AnsiCodePage* const table = new AnsiCodePage();  // kept for the whole run
  return *table;
}

struct BmpTables {
  std::uint16_t lower[0x10000] = {};
  std::uint16_t upper[0x10000] = {};
  std::uint64_t alnum[0x10000 / 64] = {};

  BmpTables() {
    // Surrogates (which also stand for invalid bytes) fold to themselves and are no letters;
    // folding is Unicode's (case_folding.h), the same as on every platform; the upper-case
    // form of every other character of the plane is the system's, asked in two calls.
    static_assert(sizeof(wchar_t) == sizeof(std::uint16_t));
    std::wstring all(0x10000, L'\0');
    for (unsigned ch = 0; ch < 0x10000; ++ch) all[ch] = static_cast<wchar_t>(ch);
    std::wstring raised = all;
    ::CharUpperBuffW(raised.data(), 0xD800);
    ::CharUpperBuffW(raised.data() + 0xE000, 0x10000 - 0xE000);
    for (unsigned ch = 0; ch < 0x10000; ++ch) {
      const bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
      const char32_t folded = surrogate ? ch : SimpleCaseFold(ch);
      lower[ch] = folded < 0x10000 ? static_cast<std::uint16_t>(folded) : 0;
      upper[ch] = static_cast<std::uint16_t>(raised[ch]);
      if (!surrogate && ::IsCharAlphaNumericW(static_cast<wchar_t>(ch))) {
        alnum[ch / 64] |= std::uint64_t{1} << (ch % 64);
      }
    }
  }
};

const BmpTables& Tables() {
  static const BmpTables* const tables = new BmpTables();  // kept for the whole run
  return *tables;
}

// The UTF-16 form of one character; a value that has none becomes U+FFFD.
int ToUnits(char32_t ch, wchar_t (&units)[2]) {
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = 0xFFFD;
  if (ch < 0x10000) {
    units[0] = static_cast<wchar_t>(ch);
    return 1;
  }
  ch -= 0x10000;
  units[0] = static_cast<wchar_t>(0xD800 + (ch >> 10));
  units[1] = static_cast<wchar_t>(0xDC00 + (ch & 0x3FF));
  return 2;
}

std::wstring ToWide(UINT codePage, DWORD flags, std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
  return wide;
}

std::string WideToNative(const wchar_t* text, std::size_t size) {
  if (size == 0) return {};
  // No "best fit": a character the code page lacks becomes the default character instead of a
  // look-alike that could name another file.
  const DWORD flags = Ansi().utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int wideSize = static_cast<int>(size);
  const int length =
      ::WideCharToMultiByte(CP_ACP, flags, text, wideSize, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string native(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_ACP, flags, text, wideSize, native.data(), length, nullptr, nullptr);
  return native;
}

std::wstring NativeToWide(std::string_view text) {
  return ToWide(CP_ACP, Ansi().utf8 ? 0 : MB_PRECOMPOSED, text);
}

}  // namespace

bool NextChar(std::string_view text, std::size_t& pos, char32_t& ch) {
  if (pos >= text.size()) return false;
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ch = lead;
    ++pos;
    return true;
  }
  const AnsiCodePage& ansi = Ansi();
  if (ansi.utf8) return DecodeUtf8Char(text, pos, ch);
  if (ansi.leadByte[lead]) {
    wchar_t out[2] = {};
    if (pos + 1 < text.size() &&
        ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data() + pos, 2, out, 2) == 1 &&
        (out[0] < 0xD800 || out[0] > 0xDFFF)) {
      ch = out[0];
      pos += 2;
      return true;
    }
    ch = kInvalidByteBase + lead;  // a lead byte without a valid second byte
    ++pos;
    return true;
  }
  ch = ansi.single[lead];
  ++pos;
  return true;
}

void AppendChar(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
    return;
  }
  if (IsInvalidByteChar(ch)) {
    out += static_cast<char>(ch - kInvalidByteBase);
    return;
  }
  if (Ansi().utf8) {
    AppendUtf8Char(out, ch);
    return;
  }
  wchar_t units[2] = {};
  const int count = ToUnits(ch, units);
  char native[8] = {};
  BOOL usedDefault = FALSE;
  const int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, native,
                                           sizeof native, nullptr, &usedDefault);
  // A character the code page lacks is one default character, also when it takes two units.
  if (length <= 0 || usedDefault) {
    out += Ansi().defaultChar;
  } else {
    out.append(native, static_cast<std::size_t>(length));
  }
}

namespace {

// A character beyond the Basic Multilingual Plane converted by `convert` (CharLowerBuffW or
// CharUpperBuffW) as its surrogate pair; the character itself where no pair comes back.
template <typename Convert>
char32_t ConvertAstral(char32_t ch, Convert convert) {
  if (ch > 0x10FFFF) return ch;
  wchar_t units[2] = {};
  ToUnits(ch, units);
  convert(units, 2);
  if (units[0] < 0xD800 || units[0] > 0xDBFF || units[1] < 0xDC00 || units[1] > 0xDFFF) return ch;
  return 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
}

}  // namespace

char32_t FoldChar(char32_t ch) {
  if (ch < 0x80) return (ch >= 'A' && ch <= 'Z') ? ch + ('a' - 'A') : ch;
  if (ch < 0x10000) {
    const std::uint16_t folded = Tables().lower[ch];
    if (folded != 0 || ch == 0) return folded;
  }
  return SimpleCaseFold(ch);  // the same folding on every platform
}

char32_t UpperChar(char32_t ch) {
  if (ch < 0x80) return (ch >= 'a' && ch <= 'z') ? ch - ('a' - 'A') : ch;
  if (ch < 0x10000) return Tables().upper[ch];
  return ConvertAstral(ch, ::CharUpperBuffW);
}

std::string LowerCase(std::string_view text) {
  if (Ansi().utf8) {
    std::string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    char32_t ch = 0;
    while (NextChar(text, pos, ch)) AppendChar(result, FoldChar(ch));
    return result;
  }
  std::string result(text);
  if (!result.empty()) ::CharLowerBuffA(result.data(), static_cast<DWORD>(result.size()));
  return result;
}

bool IsLetterOrDigit(char32_t ch) {
  if (ch < 0x80) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
  }
  // The system classifies 16-bit characters only; characters beyond the plane are no letters.
  if (ch < 0x10000) return (Tables().alnum[ch / 64] >> (ch % 64)) & 1u;
  return false;
}

std::u16string NativeToUtf16(std::string_view text) {
  const std::wstring wide = NativeToWide(text);
  return std::u16string(wide.begin(), wide.end());
}

std::string Utf16ToNative(std::u16string_view text) {
  const std::wstring wide(text.begin(), text.end());
  return WideToNative(wide.data(), wide.size());
}

bool NativeTextIsUtf8() {
  return Ansi().utf8;
}

std::string Utf8ToNative(std::string_view text) {
  if (Ansi().utf8) return std::string(text);
  const std::wstring wide = ToWide(CP_UTF8, 0, text);
  return WideToNative(wide.data(), wide.size());
}

std::string LegacyTextToNative(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return Utf8ToNative(bytes);
  const std::wstring wide = ToWide(kLegacyCodePage, 0, bytes);
  // A system without the code page still shows the text, as its own code page reads it.
  if (wide.empty()) return std::string(bytes);
  return WideToNative(wide.data(), wide.size());
}

}  // namespace ostrel::platform
