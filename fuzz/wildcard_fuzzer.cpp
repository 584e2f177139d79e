// The wildcard matcher of the path filters, WildcardMatch, against the rules written out as a
// plain recursive test over every choice (memoised). Input: the mask, a NUL byte, the text.
// Also checks the case-insensitive comparisons that go with it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/code_page.h"
#include "search/wildcard.h"

namespace {

std::u32string Folded(std::string_view text) {
  std::u32string chars;
  std::size_t pos = 0;
  char32_t ch = 0;
  while (ostrel::platform::NextChar(text, pos, ch)) chars += ostrel::platform::FoldChar(ch);
  return chars;
}

// The rules of wildcard.h word for word:
//   '*' any run; '?' one character, except that a '?' following a '*' (before any other
//   character) adds no demand; once the text is used up, what is left of the mask fits only
//   when it is all '*' and '?'; every other character fits itself without regard to case.
class Reference {
 public:
  Reference(std::u32string mask, std::u32string text)
      : mask_(std::move(mask)),
        text_(std::move(text)),
        memo_((mask_.size() + 1) * (text_.size() + 1), -1) {}

  bool Fits() { return Fits(0, 0); }

 private:
  bool AfterStar(std::size_t m) const {
    while (m > 0) {
      --m;
      if (mask_[m] == U'*') return true;
      if (mask_[m] != U'?') return false;
    }
    return false;
  }

  bool Fits(std::size_t m, std::size_t t) {
    signed char& memo = memo_[m * (text_.size() + 1) + t];
    if (memo >= 0) return memo != 0;
    bool result;
    if (m == mask_.size()) {
      result = t == text_.size();
    } else if (t == text_.size()) {
      result = true;
      for (std::size_t i = m; i < mask_.size(); ++i) {
        if (mask_[i] != U'*' && mask_[i] != U'?') result = false;
      }
    } else if (mask_[m] == U'*') {
      result = Fits(m + 1, t) || Fits(m, t + 1);
    } else if (mask_[m] == U'?') {
      result = AfterStar(m) ? Fits(m + 1, t) : Fits(m + 1, t + 1);
    } else {
      result = mask_[m] == text_[t] && Fits(m + 1, t + 1);
    }
    memo = result ? 1 : 0;
    return result;
  }

  std::u32string mask_;
  std::u32string text_;
  std::vector<signed char> memo_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const auto pieces = ostrel::fuzz::CutAtNul(data, size, 2);
  const std::string_view mask = pieces[0];
  const std::string_view text = pieces[1];

  const bool fits = ostrel::search::WildcardMatch(text, mask);
  const bool expected = Reference(Folded(mask), Folded(text)).Fits();
  OSTREL_FUZZ_CHECK(fits == expected, mask, text);

  // Equal texts without regard to case are the same for SameText, and each fits itself as a
  // mask when it holds no wildcard.
  const bool same = ostrel::search::SameText(text, mask);
  OSTREL_FUZZ_CHECK(same == (Folded(text) == Folded(mask)), mask, text);
  if (mask.find_first_of("*?") == std::string_view::npos) {
    OSTREL_FUZZ_CHECK(fits == same, mask, text);
  }
  OSTREL_FUZZ_CHECK(ostrel::search::WildcardMatch(text, "*"), text);
  if (ostrel::search::SameFolderText(text, mask)) {
    OSTREL_FUZZ_CHECK(text.size() == mask.size(), mask, text);
  }
  return 0;
}
