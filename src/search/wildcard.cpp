#include "search/wildcard.h"

#include <cstddef>

#include "platform/code_page.h"

namespace ostrel::search {
namespace {

// Reads the character at `pos` and advances past it; ASCII without a call into the platform,
// as names and patterns are mostly ASCII and this runs for every candidate.
inline char32_t ReadChar(std::string_view text, std::size_t& pos) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  if (byte < 0x80) {
    ++pos;
    return byte;
  }
  char32_t ch = byte;
  if (!platform::NextChar(text, pos, ch)) pos = text.size();
  return ch;
}

inline char32_t Fold(char32_t ch) {
  if (ch < 0x80) return (ch >= 'A' && ch <= 'Z') ? ch + ('a' - 'A') : ch;
  return platform::FoldChar(ch);
}

inline bool IsWildcard(char c) {
  return c == '*' || c == '?';
}

inline bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

bool WildcardMatch(std::string_view text, std::string_view mask) {
  constexpr std::size_t kNoStar = static_cast<std::size_t>(-1);
  std::size_t t = 0;
  std::size_t m = 0;
  // The character after the last '*' run and the text position it is being tried at. Trying
  // only the latest '*' again is enough: an earlier '*' that took more text could not let
  // the part after the latest one fit where this one could not.
  std::size_t starMask = kNoStar;
  std::size_t starText = 0;

  while (t < text.size()) {
    if (m < mask.size()) {
      if (mask[m] == '*') {
        // A '?' after a '*' adds no demand: the whole run of wildcards is one '*'.
        while (m < mask.size() && IsWildcard(mask[m])) ++m;
        if (m == mask.size()) return true;
        starMask = m;
        starText = t;
        continue;
      }
      std::size_t nextMask = m;
      std::size_t nextText = t;
      const char32_t maskChar = ReadChar(mask, nextMask);
      const char32_t textChar = ReadChar(text, nextText);
      if (maskChar == '?' || Fold(maskChar) == Fold(textChar)) {
        m = nextMask;
        t = nextText;
        continue;
      }
    }
    if (starMask == kNoStar) return false;
    ReadChar(text, starText);
    t = starText;
    m = starMask;
  }
  // The text is used up: what is left of the mask fits only if it is wildcards alone.
  while (m < mask.size() && IsWildcard(mask[m])) ++m;
  return m == mask.size();
}

bool SameText(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (Fold(ReadChar(a, i)) != Fold(ReadChar(b, j))) return false;
  }
  return i == a.size() && j == b.size();
}

bool SameFolderText(std::string_view a, std::string_view b) {
#ifdef _WIN32
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + ('a' - 'A'));
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + ('a' - 'A'));
    if (x != y) return false;
  }
  return true;
#else
  return a == b;
#endif
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string> SplitList(std::string_view list,
                                   bool (*same)(std::string_view, std::string_view)) {
  std::vector<std::string> pieces;
  while (true) {
    const std::size_t cut = list.find(';');
    const std::string_view piece = TrimBlanks(list.substr(0, cut));
    if (!piece.empty()) {
      bool seen = false;
      for (const auto& kept : pieces) {
        if (same(kept, piece)) {
          seen = true;
          break;
        }
      }
      if (!seen) pieces.emplace_back(piece);
    }
    if (cut == std::string_view::npos) break;
    list.remove_prefix(cut + 1);
  }
  return pieces;
}

}  // namespace ostrel::search
