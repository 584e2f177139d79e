// Name and path comparisons of the search engine: the wildcard matcher of the path filters and
// the comparisons of names "without regard to case". Case is folded per character (code point)
// with the platform's lower-case conversion, so `*.TMP` fits `файл.tmp`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel::search {

// Whether `text` fits `mask`. '*' stands for any run of characters (the empty run included),
// '?' for one character, every other character for itself without regard to case. Two rules
// of the program's matcher differ from plain globbing and are kept:
//   - a '?' that follows a '*' (before the next other character) adds no demand: "*?x" fits "x";
//   - once the text is used up, the '*' and '?' left in the mask are satisfied by nothing:
//     "ab" fits "ab?" and "ab??".
// The mask is tested against the whole text. Never allocates; linear in practice (one
// backtracking point), so it can run for every candidate against every filter.
bool WildcardMatch(std::string_view text, std::string_view mask);

// Whether two texts are equal without regard to case (per character).
bool SameText(std::string_view a, std::string_view b);

// Whether two folder texts name the same folder, as the platform's file system compares names:
// on Windows ASCII letters without regard to case and every other character exactly, on POSIX
// exactly (/d/Up and /d/up are two folders there). Targets are merged by it.
bool SameFolderText(std::string_view a, std::string_view b);

// Cuts a ";" list: every piece trimmed of blanks (and control characters), empty pieces
// dropped, a piece equal to an earlier kept one (`same`: SameText for masks, SameFolderText
// for folders) dropped; the rest in order.
std::vector<std::string> SplitList(std::string_view list,
                                   bool (*same)(std::string_view, std::string_view) = SameText);

// `text` without leading and trailing blanks and control characters.
std::string_view TrimBlanks(std::string_view text);

}  // namespace ostrel::search
