// Listing masks run for every folder entry against every mask of a search, so the common shapes
// ("*.tmp", "~*.*", "*") take shortcuts, and the general case simulates the mask as a small
// automaton over the name's characters without allocating for masks of up to 63 characters.
#include "platform/listing_mask.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/code_page.h"

namespace ostrel::platform {
namespace {

inline bool IsAscii(unsigned char byte) {
  return byte < 0x80;
}

inline char AsciiFold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

inline bool IsWildcard(char32_t c) {
  return c == '*' || c == '?';
}

// "*suffix" or "literal" where the suffix holds no wildcard and does not end with the dot that
// could match a name's end: the name fits exactly when it ends with the suffix. Returns -1 when
// the shortcut does not apply (mask shape, or characters that need the full case folding).
int MatchSimpleSuffix(std::string_view name, std::string_view mask) {
  const bool leadingStar = !mask.empty() && mask.front() == '*';
  const std::string_view suffix = leadingStar ? mask.substr(1) : mask;
  if (suffix.empty() || suffix.back() == '.') return -1;
  for (char c : suffix) {
    if (c == '*' || c == '?' || !IsAscii(static_cast<unsigned char>(c))) return -1;
  }
  if (name.size() < suffix.size()) {
    // A non-ASCII character can fold to an ASCII one, so a short name with such bytes may
    // still fit; let the full matcher decide.
    for (char c : name) {
      if (!IsAscii(static_cast<unsigned char>(c))) return -1;
    }
    return 0;
  }
  if (!leadingStar && name.size() != suffix.size()) {
    for (char c : name) {
      if (!IsAscii(static_cast<unsigned char>(c))) return -1;
    }
    return 0;
  }
  const std::string_view tail = name.substr(name.size() - suffix.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (!IsAscii(static_cast<unsigned char>(tail[i]))) return -1;
    if (AsciiFold(tail[i]) != AsciiFold(suffix[i])) return 0;
  }
  return 1;
}

// Sets of automaton states (mask positions 0..m): one machine word for short masks.
class SmallStates {
 public:
  explicit SmallStates(std::size_t) {}
  bool Test(std::size_t i) const { return (bits_ >> i) & 1u; }
  void Set(std::size_t i) { bits_ |= std::uint64_t{1} << i; }
  void Clear() { bits_ = 0; }
  bool Empty() const { return bits_ == 0; }

 private:
  std::uint64_t bits_ = 0;
};

class LargeStates {
 public:
  explicit LargeStates(std::size_t count) : bits_(count, 0) {}
  bool Test(std::size_t i) const { return bits_[i] != 0; }
  void Set(std::size_t i) { bits_[i] = 1; }
  void Clear() { std::fill(bits_.begin(), bits_.end(), 0); }
  bool Empty() const {
    for (char b : bits_) {
      if (b) return false;
    }
    return true;
  }

 private:
  std::vector<char> bits_;
};

struct PreparedMask {
  const char32_t* chars;      // folded characters
  const bool* onlyWildcards;  // onlyWildcards[i]: chars[i..] are all '*' or '?'
  std::size_t length;
};

inline char32_t NextFolded(std::string_view text, std::size_t& pos) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  if (IsAscii(byte)) {
    ++pos;
    return static_cast<char32_t>(AsciiFold(static_cast<char>(byte)));
  }
  char32_t ch = 0;
  NextChar(text, pos, ch);
  return FoldChar(ch);
}

// Follows the moves that consume no character of the name. They only go forward, so one pass
// in mask order reaches every state.
template <class States>
void AddEmptyMoves(const PreparedMask& mask, States& states, bool atEnd, char32_t next,
                   bool nameHasDot) {
  for (std::size_t i = 0; i < mask.length; ++i) {
    if (!states.Test(i)) continue;
    const char32_t m = mask.chars[i];
    if (m == '*' || (m == '?' && (atEnd || next == '.')) ||
        (m == '.' && atEnd && !nameHasDot && mask.onlyWildcards[i + 1])) {
      states.Set(i + 1);
    }
  }
}

template <class States>
bool Simulate(const PreparedMask& mask, std::string_view name) {
  const bool nameHasDot = name.find('.') != std::string_view::npos;
  States current(mask.length + 1);
  States next(mask.length + 1);
  current.Set(0);
  std::size_t pos = 0;
  while (pos < name.size()) {
    const char32_t ch = NextFolded(name, pos);
    AddEmptyMoves(mask, current, false, ch, nameHasDot);
    next.Clear();
    for (std::size_t i = 0; i < mask.length; ++i) {
      if (!current.Test(i)) continue;
      const char32_t m = mask.chars[i];
      if (m == '*') {
        next.Set(i);
      } else if (m == '?' ? ch != '.' : m == ch) {
        next.Set(i + 1);
      }
    }
    if (next.Empty()) return false;
    std::swap(current, next);
  }
  AddEmptyMoves(mask, current, true, 0, nameHasDot);
  return current.Test(mask.length);
}

template <class CharBuffer, class FlagBuffer>
std::size_t Prepare(std::string_view mask, CharBuffer& chars, FlagBuffer& onlyWildcards) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < mask.size()) chars[count++] = NextFolded(mask, pos);
  onlyWildcards[count] = true;
  for (std::size_t i = count; i-- > 0;)
    onlyWildcards[i] = onlyWildcards[i + 1] && IsWildcard(chars[i]);
  return count;
}

}  // namespace

bool MatchesListingMask(std::string_view name, std::string_view mask) {
  if (mask.empty()) return false;
  if (IsMatchAllMask(mask)) return !name.empty();
  const int simple = MatchSimpleSuffix(name, mask);
  if (simple >= 0) return simple == 1;

  constexpr std::size_t kSmall = 63;
  if (mask.size() <= kSmall) {  // a byte count bounds the character count
    char32_t chars[kSmall];
    bool onlyWildcards[kSmall + 1];
    const std::size_t length = Prepare(mask, chars, onlyWildcards);
    return Simulate<SmallStates>(PreparedMask{chars, onlyWildcards, length}, name);
  }
  std::vector<char32_t> chars(mask.size());
  std::unique_ptr<bool[]> onlyWildcards(new bool[mask.size() + 1]);
  const std::size_t length = Prepare(mask, chars, onlyWildcards);
  return Simulate<LargeStates>(PreparedMask{chars.data(), onlyWildcards.get(), length}, name);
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
