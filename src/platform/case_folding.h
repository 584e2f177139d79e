// How names compare without regard to case: Unicode's simple case folding, the same on every
// platform and whatever the system's locale ("ΣΑΣ", "σας" and "σασ" are one name; "Straße" and
// "STRASSE" are not, since folding one character never makes two).
#pragma once

namespace ostrel::platform {

// The folded form of one character (code point); a character without one folds to itself.
char32_t SimpleCaseFold(char32_t ch);

}  // namespace ostrel::platform
