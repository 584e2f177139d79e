// The ANSI code page as the native text. The program's manifest makes UTF-8 the ANSI code page
// (Windows 10 1903 and later, and Wine); an older system keeps its own code page. The tests hold
// for whatever code page the system runs with, and check the characters of UTF-8 and of the
// common legacy code pages (1252, 1251, 932) when the system runs with one of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/case_folding.h"
#include "platform/code_page.h"
#include "platform/win32/windows_api.h"

namespace ostrel::platform {
namespace {

std::vector<char32_t> Chars(std::string_view text) {
  std::vector<char32_t> chars;
  std::size_t pos = 0;
  char32_t ch = 0;
  while (NextChar(text, pos, ch)) chars.push_back(ch);
  return chars;
}

std::string Join(const std::vector<char32_t>& chars) {
  std::string text;
  for (char32_t ch : chars) AppendChar(text, ch);
  return text;
}

TEST(Win32CodePageTest, EverySingleByteDecodesAsTheSystemSaysAndBack) {
  for (int byte = 1; byte < 256; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    const std::vector<char32_t> chars = Chars(text);
    ASSERT_EQ(chars.size(), 1u) << byte;
    wchar_t wide[2] = {};
    const bool valid =
        !IsDBCSLeadByte(static_cast<BYTE>(byte)) &&
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), 1, wide, 2) == 1;
    if (valid) {
      EXPECT_EQ(chars[0], static_cast<char32_t>(wide[0])) << byte;
    } else {
      EXPECT_EQ(chars[0], 0xDC00u + byte) << byte;  // a byte of its own
    }
    EXPECT_EQ(Join(chars), text) << byte;
  }
}

TEST(Win32CodePageTest, KnownCodePagesDecodeTheirCharacters) {
  struct Case {
    UINT codePage;
    std::string text;
    std::vector<char32_t> chars;
  };
  const Case cases[] = {
      // A byte that starts no valid sequence is a byte of its own, as on POSIX.
      {CP_UTF8,
       "a\xd0\xaf\xe2\x82\xac\xf0\x9f\x98\x80\xff\xc3(",
       {U'a', 0x42F, 0x20AC, 0x1F600, 0xDCFF, 0xDCC3, U'('}},
      {1252, "a\xc4\x80\xe9", {U'a', 0xC4, 0x20AC, 0xE9}},
      {1251, "\xd4\xe0\xe9\xeb \xa8\xb9", {0x424, 0x430, 0x439, 0x43B, U' ', 0x401, 0x2116}},
      // A lead byte takes the next byte; one at the end of the text is a byte of its own.
      {932, "a\x82\xa0\xb1\x82", {U'a', 0x3042, 0xFF71, 0xDC82}},
  };
  bool checked = false;
  for (const Case& c : cases) {
    if (GetACP() != c.codePage) continue;
    checked = true;
    EXPECT_EQ(Chars(c.text), c.chars) << c.codePage;
    EXPECT_EQ(Join(c.chars), c.text) << c.codePage;
  }
  if (!checked) GTEST_SKIP() << "code page " << GetACP() << " has no cases";
}

TEST(Win32CodePageTest, CharactersTheCodePageLacksBecomeTheDefaultCharacter) {
  std::string text;
  if (GetACP() == CP_UTF8) {
    // UTF-8 lacks no character; what is no character at all becomes U+FFFD, as on POSIX.
    AppendChar(text, 0x1F600);
    EXPECT_EQ(text, "\xf0\x9f\x98\x80");
    text.clear();
    AppendChar(text, 0xD800);
    EXPECT_EQ(text, "\xef\xbf\xbd");
    return;
  }
  AppendChar(text, 0x1F600);  // no legacy code page has it
  EXPECT_EQ(text, "?");
  text.clear();
  AppendChar(text, 0xD800);  // a lone surrogate is no character at all
  EXPECT_EQ(text, "?");
  // No look-alike: a letter the code page lacks must not become a similar one (a "best fit"
  // could name another file).
  if (GetACP() == 1251) {
    text.clear();
    AppendChar(text, 0xE9);  // é
    EXPECT_EQ(text, "?");
  }
}

TEST(Win32CodePageTest, FoldsByUnicodeAndClassifiesLikeTheSystem) {
  struct Fold {
    char32_t ch;
    char32_t folded;
  };
  const Fold folds[] = {{U'A', U'a'},   {U'z', U'z'}, {0x42F, 0x44F},   {0xC4, 0xE4},
                        {0x3A9, 0x3C9}, {U'1', U'1'}, {0xDCFF, 0xDCFF}, {0x110000, 0x110000}};
  for (const Fold& f : folds)
    EXPECT_EQ(FoldChar(f.ch), f.folded) << std::hex << static_cast<std::uint32_t>(f.ch);
  for (char32_t ch = 0x80; ch < 0x10000; ch += 0x3F) {
    if (ch >= 0xD800 && ch <= 0xDFFF) continue;
    // Folding is Unicode's on every platform (case_folding.h), not the system's lower case.
    EXPECT_EQ(FoldChar(ch), SimpleCaseFold(ch)) << std::hex << static_cast<std::uint32_t>(ch);
    EXPECT_EQ(IsLetterOrDigit(ch), IsCharAlphaNumericW(static_cast<wchar_t>(ch)) != 0)
        << std::hex << static_cast<std::uint32_t>(ch);
  }

  struct Letter {
    char32_t ch;
    bool letterOrDigit;
  };
  const Letter letters[] = {{U'z', true},    {U'7', true},    {0x436, true}, {0x65E5, true},
                            {U' ', false},   {U'-', false},   {U'_', false}, {0xAB, false},
                            {0xDCC3, false}, {0x1F600, false}};
  for (const Letter& l : letters)
    EXPECT_EQ(IsLetterOrDigit(l.ch), l.letterOrDigit)
        << std::hex << static_cast<std::uint32_t>(l.ch);
}

TEST(Win32CodePageTest, LowerCaseConvertsTheWholeText) {
  EXPECT_EQ(LowerCase("Hello World 123"), "hello world 123");
  EXPECT_EQ(LowerCase(""), "");
  EXPECT_EQ(LowerCase(std::string("A\0B", 3)), std::string("a\0b", 3));
  if (GetACP() == 1251) {
    EXPECT_EQ(LowerCase("\xcf\xd0\xc8\xc2\xc5\xd2 \xa8"), "\xef\xf0\xe8\xe2\xe5\xf2 \xb8");
  } else if (GetACP() == 1252) {
    EXPECT_EQ(LowerCase("\xc4\xd6\xdc"), "\xe4\xf6\xfc");
  } else if (GetACP() == CP_UTF8) {
    // Characters of different lengths, and an invalid byte that stays as it is.
    EXPECT_EQ(LowerCase("\xd0\x9f\xd0\xa0 \xc3\x84 \xce\xa9 \xff"),
              "\xd0\xbf\xd1\x80 \xc3\xa4 \xcf\x89 \xff");
  }
  // Every character the code page holds folds as FoldChar folds it.
  std::string all;
  for (int byte = 0x80; byte < 256; ++byte) {
    if (!IsDBCSLeadByte(static_cast<BYTE>(byte))) all += static_cast<char>(byte);
  }
  std::string folded;
  for (char32_t ch : Chars(all)) AppendChar(folded, FoldChar(ch));
  EXPECT_EQ(LowerCase(all), folded);
}

TEST(Win32CodePageTest, ConvertsToAndFromUtf16AndUtf8) {
  const std::u16string wide = u"Plain \u042f\u00e4\u20ac";
  const std::string native = Utf16ToNative(wide);
  std::string expected;
  for (char16_t unit : wide) AppendChar(expected, unit);
  EXPECT_EQ(native, expected);
  EXPECT_EQ(Utf8ToNative("Plain \xd0\xaf\xc3\xa4\xe2\x82\xac"), native);
  EXPECT_EQ(Utf8ToNative(""), "");
  EXPECT_EQ(NativeToUtf16(""), u"");
  EXPECT_EQ(NativeToUtf16("abc"), u"abc");
  // Every character that survives the way to the code page comes back.
  const std::u16string back = NativeToUtf16(native);
  ASSERT_EQ(back.size(), wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (back[i] != u'?') {
      EXPECT_EQ(back[i], wide[i]) << i;
    }
  }
  if (GetACP() == 1251) {
    EXPECT_EQ(NativeToUtf16("\xdf\xe0"), u"\u042f\u0430");
  }
}

TEST(Win32CodePageTest, LegacyTextKeepsUtf8AndReadsTheRestAsWindows1251) {
  const std::string file = Utf16ToNative(u"\u0424\u0430\u0439\u043b");      // "Файл" natively
  EXPECT_EQ(LegacyTextToNative("\xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb"), file);  // UTF-8
  EXPECT_EQ(LegacyTextToNative("\xd4\xe0\xe9\xeb"), file);                  // Windows-1251
  EXPECT_EQ(LegacyTextToNative("\xa8\xb8 \xb9"), Utf16ToNative(u"\u0401\u0451 \u2116"));
  EXPECT_EQ(LegacyTextToNative("plain"), "plain");
}

TEST(Win32CodePageTest, Utf8ValidityIsTheSameOnEveryPlatform) {
  EXPECT_FALSE(IsValidUtf8("\xc0\xaf"));
  EXPECT_FALSE(IsValidUtf8("\xed\xa0\x80"));      // an encoded surrogate
  EXPECT_FALSE(IsValidUtf8("\xf4\x90\x80\x80"));  // past U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xd4\xe0\xe9\xeb"));
  EXPECT_TRUE(IsValidUtf8("plain \xd0\x9f\xf0\x9f\x98\x80"));
  EXPECT_TRUE(IsValidUtf8(""));
}

}  // namespace
}  // namespace ostrel::platform
