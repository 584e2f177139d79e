// Listing masks run for every folder entry against every mask of a search, so the matcher
// allocates nothing for names and masks of ordinary length and works on the bytes directly when
// both texts are ASCII, as nearly all file names are.
//
// Only '*' makes a choice: '?' takes one character unless it stands before a dot or at the
// end, where it takes nothing, and a '.' takes the name's dot or, at the end of a name without
// a dot, nothing. So the classic matcher that returns to the last '*' on a mismatch decides
// every mask.
#include "platform/listing_mask.h"

#include <cstring>
#include <vector>

#include "platform/code_page.h"

namespace ostrel::platform {
namespace {

inline char32_t AsciiFold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char32_t>(c + 32) : static_cast<char32_t>(c);
}

bool IsAsciiText(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// ASCII text seen through the folding, character by character.
struct AsciiChars {
  std::string_view text;
  std::size_t size() const { return text.size(); }
  char32_t operator[](std::size_t i) const {
    return AsciiFold(static_cast<unsigned char>(text[i]));
  }
};

// Decoded and folded characters.
struct WideChars {
  const char32_t* chars;
  std::size_t count;
  std::size_t size() const { return count; }
  char32_t operator[](std::size_t i) const { return chars[i]; }
};

template <class Mask>
bool OnlyWildcardsFrom(const Mask& mask, std::size_t m) {
  for (; m < mask.size(); ++m) {
    if (mask[m] != '*' && mask[m] != '?') return false;
  }
  return true;
}

template <class Mask, class Name>
bool Match(const Mask& mask, const Name& name, bool nameHasDot) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  const std::size_t maskSize = mask.size();
  const std::size_t nameSize = name.size();
  std::size_t m = 0, n = 0;
  std::size_t starM = kNone, starN = 0;
  for (;;) {
    if (m < maskSize) {
      const char32_t token = mask[m];
      if (token == '*') {
        starM = m++;
        starN = n;
        continue;
      }
      if (token == '?') {
        if (n < nameSize && name[n] != '.') ++n;
        ++m;
        continue;
      }
      if (token == '.') {
        if (n < nameSize && name[n] == '.') {
          ++m, ++n;
          continue;
        }
        if (n == nameSize && !nameHasDot && OnlyWildcardsFrom(mask, m + 1)) {
          ++m;
          continue;
        }
      } else if (n < nameSize && name[n] == token) {
        ++m, ++n;
        continue;
      }
    } else if (n == nameSize) {
      return true;
    }
    // A mismatch: the last '*' takes one more character, if there is one, and then every
    // character up to one that the token after it can take.
    if (starM == kNone || starN >= nameSize) return false;
    ++starN;
    if (starM + 1 < maskSize) {
      const char32_t next = mask[starM + 1];
      if (next != '*' && next != '?') {
        while (starN < nameSize && name[starN] != next) ++starN;
      }
    }
    n = starN;
    m = starM + 1;
  }
}

// Decodes and folds `text` into `buffer`, or into `heap` when it does not fit.
template <std::size_t N>
WideChars Decode(std::string_view text, char32_t (&buffer)[N], std::vector<char32_t>& heap) {
  char32_t* out = buffer;
  if (text.size() > N) {
    heap.resize(text.size());  // a byte count bounds the character count
    out = heap.data();
  }
  std::size_t count = 0, pos = 0;
  char32_t ch = 0;
  while (NextChar(text, pos, ch)) out[count++] = FoldChar(ch);
  return WideChars{out, count};
}

// "*suffix" where the suffix is ASCII without wildcards and does not end with the dot that may
// fit a name's end: the common shape of junk-file masks ("*.tmp"). Returns -1 when the shortcut
// does not apply.
int MatchAsciiSuffix(std::string_view name, std::string_view mask) {
  if (mask.size() < 2 || mask.front() != '*' || mask.back() == '.') return -1;
  const std::string_view suffix = mask.substr(1);
  for (unsigned char c : suffix) {
    if (c == '*' || c == '?' || c >= 0x80) return -1;
  }
  if (name.size() < suffix.size()) return IsAsciiText(name) ? 0 : -1;
  const std::string_view tail = name.substr(name.size() - suffix.size());
  // Bytes beyond ASCII in the tail could fold to ASCII characters: the full matcher decides.
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const auto c = static_cast<unsigned char>(tail[i]);
    if (c >= 0x80) return -1;
    if (AsciiFold(c) != AsciiFold(static_cast<unsigned char>(suffix[i]))) return 0;
  }
  return 1;
}

}  // namespace

bool MatchesListingMask(std::string_view name, std::string_view mask) {
  if (mask.empty() || name.empty()) return false;
  if (const int suffix = MatchAsciiSuffix(name, mask); suffix >= 0) return suffix == 1;
  if (IsMatchAllMask(mask)) return true;
  const bool nameHasDot = std::memchr(name.data(), '.', name.size()) != nullptr;
  const bool asciiName = IsAsciiText(name);
  const bool asciiMask = IsAsciiText(mask);
  if (asciiName && asciiMask) return Match(AsciiChars{mask}, AsciiChars{name}, nameHasDot);

  std::vector<char32_t> maskHeap, nameHeap;
  char32_t maskBuffer[64];
  char32_t nameBuffer[256];
  if (asciiMask) return Match(AsciiChars{mask}, Decode(name, nameBuffer, nameHeap), nameHasDot);
  const WideChars wideMask = Decode(mask, maskBuffer, maskHeap);
  if (asciiName) return Match(wideMask, AsciiChars{name}, nameHasDot);
  return Match(wideMask, Decode(name, nameBuffer, nameHeap), nameHasDot);
}

bool IsMatchAllMask(std::string_view mask) {
  // A run of wildcards with at least one '*' fits every name, and so does such a run, a dot
  // and another such run ("*.*"): the dot fits either the name's last dot or its end.
  auto starRun = [](std::string_view part) {
    bool star = false;
    for (char c : part) {
      if (c == '*') {
        star = true;
      } else if (c != '?') {
        return false;
      }
    }
    return star;
  };
  const std::size_t dot = mask.find('.');
  if (dot == std::string_view::npos) return starRun(mask);
  return starRun(mask.substr(0, dot)) && starRun(mask.substr(dot + 1));
}

}  // namespace ostrel::platform
