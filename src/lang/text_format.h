// Formats of the language files, such as the quick-clear totals line "Total files: %s. Total
// size: %s". A translator writes them, so a format that does not fit its texts must be caught,
// never allowed to read past its arguments.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::lang {

// Fills `format` with `args` by the program's format rules: "%%" is a percent sign; a conversion
// is "%" [index ":"] ["-"] [width] ["." precision] "s" (letter in either case): the next text
// (or the one at `index`, counted from 0, after which counting goes on from there), cut to
// `precision` characters and padded with blanks to `width` characters, on the left, or on the
// right after "-". Texts left over are ignored. Any other conversion, a missing text or a
// format ending inside a conversion gives nullopt: the caller then keeps what it showed.
std::optional<std::string> FormatWithTexts(std::string_view format,
                                           std::initializer_list<std::string_view> args);

}  // namespace ostrel::lang
