/*
 * Tests FormatWithTexts, which fills a printf-like format with given texts and returns nullopt for
 * a format it rejects. The cases cover plain, numbered and upper-case conversions, width, left
 * alignment and precision, with width and precision counted in characters.
 */
#include "lang/text_format.h"

#include <gtest/gtest.h>

namespace ostrel::lang {
namespace {

TEST(FormatWithTexts, FillsTextConversions) {
  struct Case {
    std::string_view format;
    std::optional<std::string> result;
  };
  // Each case is filled with "12", "3.5 Mb" and "extra". For example, "[%6.1s]" keeps one
  // character of "12" and pads it to six, so "1" follows five blanks. "%1:s, then %s" takes index
  // 1, and then the plain %s goes on to index 2.
  const Case cases[] = {
      {"Total files: %s. Total size: %s", "Total files: 12. Total size: 3.5 Mb"},
      {"%s files, %s", "12 files, 3.5 Mb"},
      {"Size %1:s of %0:s files", "Size 3.5 Mb of 12 files"},
      {"%1:s, then %s", "3.5 Mb, then extra"},
      {"100%% done: %S", "100% done: 12"},
      {"[%5s][%-5s]", "[   12][3.5 Mb]"},
      {"[%-4s|%4s]", "[12  |3.5 Mb]"},
      {"[%.2s]", "[12]"},
      {"[%6.1s]", "[     1]"},
      {"only the count %s", "only the count 12"},
      {"no conversion", "no conversion"},
      {"%d files", std::nullopt},
      {"%s %s %s %s", std::nullopt},
      {"%5:s", std::nullopt},
      {"ends with %", std::nullopt},
      {"%-", std::nullopt},
      {"%.s", std::nullopt},
      {"%*s", std::nullopt},
      {"%x", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatWithTexts(c.format, {"12", "3.5 Mb", "extra"}), c.result) << c.format;
  }
}

TEST(FormatWithTexts, CountsCharactersNotBytes) {
  EXPECT_EQ(FormatWithTexts("[%.3s][%6s]", {"Размер", "Тип"}), "[Раз][   Тип]");
}

// A width past any integer type must still give a result, but one of at most 4096 bytes.
TEST(FormatWithTexts, AHugeWidthIsCapped) {
  std::optional<std::string> text = FormatWithTexts("%99999999999999999999s", {"x"});
  ASSERT_TRUE(text.has_value());
  EXPECT_LE(text->size(), 4096u);
}

}  // namespace
}  // namespace ostrel::lang
