// The listing-mask matcher (the Windows folder-listing rules) against the rules written out as
// a plain recursive test over every choice (memoised). Input: the mask, a NUL byte, the name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/code_page.h"
#include "platform/listing_mask.h"

namespace {

std::u32string Folded(std::string_view text) {
  std::u32string chars;
  std::size_t pos = 0;
  char32_t ch = 0;
  while (ostrel::platform::NextChar(text, pos, ch)) chars += ostrel::platform::FoldChar(ch);
  return chars;
}

// The rules of listing_mask.h word for word: '*' any run; '?' one character, or nothing at
// the end of the name or before a '.'; a '.' of the mask followed only by wildcards also fits
// the end of a name that has no dot; every other character fits itself without regard to case.
class Reference {
 public:
  Reference(std::u32string mask, std::u32string name)
      : mask_(std::move(mask)),
        name_(std::move(name)),
        nameHasDot_(name_.find(U'.') != std::u32string::npos),
        memo_((mask_.size() + 1) * (name_.size() + 1), -1) {}

  bool Fits() { return Fits(0, 0); }

 private:
  bool Fits(std::size_t m, std::size_t n) {
    signed char& memo = memo_[m * (name_.size() + 1) + n];
    if (memo >= 0) return memo != 0;
    bool result = false;
    const bool atEnd = n == name_.size();
    if (m == mask_.size()) {
      result = atEnd;
    } else if (mask_[m] == U'*') {
      result = Fits(m + 1, n) || (!atEnd && Fits(m, n + 1));
    } else if (mask_[m] == U'?') {
      result = (atEnd || name_[n] == U'.') ? Fits(m + 1, n) : Fits(m + 1, n + 1);
    } else if (mask_[m] == U'.' && atEnd && !nameHasDot_) {
      result = true;
      for (std::size_t i = m + 1; i < mask_.size(); ++i) {
        if (mask_[i] != U'*' && mask_[i] != U'?') result = false;
      }
    } else {
      result = !atEnd && name_[n] == mask_[m] && Fits(m + 1, n + 1);
    }
    memo = result ? 1 : 0;
    return result;
  }

  std::u32string mask_;
  std::u32string name_;
  bool nameHasDot_;
  std::vector<signed char> memo_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const auto pieces = ostrel::fuzz::CutAtNul(data, size, 2);
  const std::string_view mask = pieces[0];
  const std::string_view name = pieces[1];
  if (name.empty()) return 0;  // a listing never yields an empty name

  const bool fits = ostrel::platform::MatchesListingMask(name, mask);
  OSTREL_FUZZ_CHECK(fits == Reference(Folded(mask), Folded(name)).Fits(), mask, name);
  if (ostrel::platform::IsMatchAllMask(mask)) OSTREL_FUZZ_CHECK(fits, mask, name);
  return 0;
}
