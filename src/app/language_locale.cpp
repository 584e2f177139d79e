/*
 * Maps a language file's stem to a two-letter locale through a fixed table, compared without
 * regard to case.
 */
#include "app/language_locale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace ostrel::app {

std::string_view LanguageLocale(std::string_view languageStem) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kLocales = {{
      {"english", "en"},
      {"russian", "ru"},
      {"belarusian", "be"},
      {"ukrainian", "uk"},
      {"german", "de"},
      {"french", "fr"},
      {"spanish", "es"},
  }};
  auto equalsIgnoringCase = [languageStem](std::string_view name) {
    return std::ranges::equal(languageStem, name, [](char a, char b) {
      // Only the stem is lowered because the table names are already lower case, so "German" and
      // "GERMAN" both give "de". The two lengths must match as well.
      return std::tolower(static_cast<unsigned char>(a)) == b;
    });
  };
  for (const auto& [name, locale] : kLocales) {
    if (equalsIgnoringCase(name)) return locale;
  }
  return {};
}

}  // namespace ostrel::app
