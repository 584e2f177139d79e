/*
 * Checks that LanguageLocale maps a language file's stem to its two-letter locale in any case.
 * Unknown stems, empty stems, cut-short or lengthened names, and a stem that still has its
 * extension all give an empty string.
 */
#include "app/language_locale.h"

#include <gtest/gtest.h>

namespace ostrel::app {
namespace {

TEST(LanguageLocaleTest, TheStemOfALanguageFileNamesItsLocale) {
  const struct {
    std::string_view stem;
    std::string_view locale;
  } kCases[] = {
      {"English", "en"},    {"Russian", "ru"},  {"German", "de"},
      {"French", "fr"},     {"Spanish", "es"},  {"Ukrainian", "uk"},
      {"Belarusian", "be"}, {"german", "de"},   {"RUSSIAN", "ru"},
      {"Klingon", ""},      {"", ""},           {"Germa", ""},
      {"Germany", ""},      {"German.lng", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(LanguageLocale(c.stem), c.locale) << c.stem;
}

}  // namespace
}  // namespace ostrel::app
