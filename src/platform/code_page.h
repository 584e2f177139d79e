// Text in the platform's native 8-bit form. On Windows that is the ANSI code page; on POSIX it
// is UTF-8, and every rule here works per character (code point), never per byte. A byte that
// is not part of a valid UTF-8 sequence counts as one character of its own that folds to
// itself and is neither a letter nor a digit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel::platform {

// Decodes the character at `pos` and advances `pos` past it. Returns false at the end of text.
// An invalid byte comes back as 0xDC00 + byte (a lone surrogate, never a real character).
bool NextChar(std::string_view text, std::size_t& pos, char32_t& ch);

// Appends the native form of `ch` (the inverse of NextChar, invalid bytes included).
void AppendChar(std::string& out, char32_t ch);

// The lower-case form of one character, as the system's lower-case conversion gives it.
char32_t FoldChar(char32_t ch);

// The whole text in lower case, character by character.
std::string LowerCase(std::string_view text);

// The upper-case form of one character, as the system's upper-case conversion gives it.
char32_t UpperChar(char32_t ch);

// The order of folder listings (CompareNames, dir_listing.h) takes names in upper case, as
// NTFS compares them, so that every platform lists a folder in the same order ("a", "Z",
// "[x", "_a").

// Whether the character is a letter or a digit for the system.
bool IsLetterOrDigit(char32_t ch);

// Conversions between the native form and UTF-16 (code units in the platform's byte order).
std::u16string NativeToUtf16(std::string_view text);
std::string Utf16ToNative(std::u16string_view text);

// Conversion of UTF-8 text to the native form (the identity on POSIX).
std::string Utf8ToNative(std::string_view text);

// Text files written for the Windows build (language, licence and history files): valid UTF-8
// is taken as it is, anything else is read as Windows-1251 and converted to the native form.
std::string LegacyTextToNative(std::string_view bytes);

bool IsValidUtf8(std::string_view text);

// Whether the native text is UTF-8: always on POSIX; on Windows when the ANSI code page is
// UTF-8, as the program's manifest asks (older systems keep a code page of their own).
bool NativeTextIsUtf8();

}  // namespace ostrel::platform
