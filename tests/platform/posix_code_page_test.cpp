/*
 * Tests the character helpers. NextChar decodes UTF-8, keeping each invalid byte as a character of
 * its own, and AppendChar turns the characters back into the same bytes. The other tests cover
 * UTF-8 validity, per-character folding and classing, and UTF-16 conversion. LegacyTextToNative's
 * reading of non-UTF-8 text as Windows-1251 is checked byte by byte against iconv, where the C
 * library has that converter.
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace ostrel::platform {
namespace {

TEST(CodePageTest, NextCharDecodesCharactersAndKeepsInvalidBytes) {
  const std::string text = "a\xd0\xaf\xe2\x82\xac\xf0\x9f\x98\x80\xff\xc3(\xed\xa0\x80";
  std::vector<char32_t> chars;
  std::size_t pos = 0;
  char32_t ch = 0;
  while (NextChar(text, pos, ch)) chars.push_back(ch);
  // A byte that starts no valid sequence comes back as 0xDC00 plus the byte: 0xFF gives 0xDCFF,
  // and the lone lead byte 0xC3 gives 0xDCC3, while the '(' after it is read normally.
  const std::vector<char32_t> expected = {U'a', 0x42F, 0x20AC, 0x1F600, 0xDCFF, 0xDCC3, U'(',
                                          // an encoded surrogate is three invalid bytes
                                          0xDCED, 0xDCA0, 0xDC80};
  EXPECT_EQ(chars, expected);

  std::string back;
  for (char32_t c : chars) AppendChar(back, c);
  // AppendChar turns each 0xDCxx character back into its byte, so the invalid bytes come back
  // exactly.
  EXPECT_EQ(back, text);
}

TEST(CodePageTest, OverlongFormsAreInvalid) {
  // Each is refused even though its bytes have the shape of a multi-byte sequence.
  EXPECT_FALSE(IsValidUtf8("\xc0\xaf"));
  EXPECT_FALSE(IsValidUtf8("\xe0\x80\xaf"));
  EXPECT_FALSE(IsValidUtf8("\xf4\x90\x80\x80"));  // past U+10FFFF
  EXPECT_TRUE(IsValidUtf8("plain \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"));
  EXPECT_TRUE(IsValidUtf8(""));
}

TEST(CodePageTest, FoldsAndClassifiesPerCharacter) {
  EXPECT_EQ(FoldChar(U'A'), U'a');
  EXPECT_EQ(FoldChar(U'Я'), U'я');
  EXPECT_EQ(FoldChar(U'Ä'), U'ä');
  EXPECT_EQ(FoldChar(U'Ω'), U'ω');
  EXPECT_EQ(FoldChar(U'1'), U'1');
  // Characters that stand for invalid bytes are left unfolded, so folding never alters them.
  EXPECT_EQ(FoldChar(0xDCFF), 0xDCFFu);
  EXPECT_EQ(LowerCase("ПРИВЕТ World \xff"), "привет world \xff");

  EXPECT_TRUE(IsLetterOrDigit(U'z'));
  EXPECT_TRUE(IsLetterOrDigit(U'7'));
  EXPECT_TRUE(IsLetterOrDigit(U'ж'));
  EXPECT_TRUE(IsLetterOrDigit(U'日'));
  EXPECT_FALSE(IsLetterOrDigit(U' '));
  EXPECT_FALSE(IsLetterOrDigit(U'-'));
  EXPECT_FALSE(IsLetterOrDigit(U'«'));
  EXPECT_FALSE(IsLetterOrDigit(0xDCC3));
}

TEST(CodePageTest, Utf16RoundTrip) {
  const std::string text = "Aя€\xf0\x9f\x98\x80";
  const std::u16string wide = NativeToUtf16(text);
  EXPECT_EQ(wide, u"Aя€\U0001F600");
  EXPECT_EQ(Utf16ToNative(wide), text);
  // Invalid bytes survive the round trip as lone surrogates.
  EXPECT_EQ(Utf16ToNative(NativeToUtf16("x\xff")), "x\xff");
  // Other lone surrogates cannot be written as UTF-8.
  EXPECT_EQ(Utf16ToNative(std::u16string(1, char16_t(0xD800))), "\xef\xbf\xbd");
}

TEST(CodePageTest, LegacyTextKeepsUtf8AndReadsTheRestAsWindows1251) {
  EXPECT_EQ(LegacyTextToNative("Файл"), "Файл");
  EXPECT_EQ(LegacyTextToNative("\xd4\xe0\xe9\xeb"), "Файл");
  EXPECT_EQ(LegacyTextToNative("\xa8\xb8 \xb9 \x88"), "Ёё № €");
}

TEST(CodePageTest, Windows1251TableAgreesWithTheCLibrary) {
  iconv_t converter = iconv_open("UTF-8", "CP1251");
  // A C library without a CP1251 converter skips the test instead of failing it.
  if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP1251 converter";
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (byte == 0x98) continue;                   // no character; we give U+FFFD
    char in[2] = {static_cast<char>(byte), 'A'};  // 'A' keeps the text invalid UTF-8
    char out[16] = {};
    char* inPtr = in;
    char* outPtr = out;
    // inLeft is 1, so iconv converts only the first byte and never reads the 'A'.
    std::size_t inLeft = 1, outLeft = sizeof out;
    ASSERT_NE(iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<std::size_t>(-1))
        << byte;
    const std::string expected(out, static_cast<std::size_t>(outPtr - out));
    std::string bytes(1, static_cast<char>(byte));
    bytes += "\xff";  // invalid UTF-8 whatever the first byte is
    const std::string converted = LegacyTextToNative(bytes);
    // Only the prefix is compared: the output also holds whatever the trailing 0xFF became.
    EXPECT_EQ(converted.substr(0, expected.size()), expected) << "byte " << byte;
  }
  iconv_close(converter);
  // The byte skipped in the loop is checked on its own; its output must start with the three-byte
  // UTF-8 form of the replacement character.
  EXPECT_EQ(LegacyTextToNative("\x98\xff").substr(0, 3), "\xef\xbf\xbd");
}

}  // namespace
}  // namespace ostrel::platform
