// The locale of a language of the language folder, for what the toolkit translates itself (its
// own dialogs and buttons). The language files do not name their locale, so it follows from
// the file's stem ("German" for German.lng), without regard to case: the shipped languages and
// those the chooser has a flag for.
#pragma once

#include <string_view>

namespace ostrel::app {

// "de" for "German", "ru" for "Russian"...; empty for a language it does not know.
std::string_view LanguageLocale(std::string_view languageStem);

}  // namespace ostrel::app
