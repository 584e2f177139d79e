// The name masks of one target, applied in memory to a folder read once. The folder listing's
// wildcard rules decide (platform::MatchesListingMask); a cheap signature of each name rules out
// most masks before that test runs, which matters when a target has dozens of masks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::search {

// What the quick test knows of a name: the ASCII characters it holds (folded to lower case) and
// its last character. Names with other characters skip the quick test.
struct NameSignature {
  std::uint64_t charsLow = 0;   // characters 0..63
  std::uint64_t charsHigh = 0;  // characters 64..127
  unsigned char last = 0;
  bool asciiOnly = true;

  static NameSignature Of(std::string_view name);
};

class MaskSet {
 public:
  MaskSet() = default;
  explicit MaskSet(const std::vector<std::string>& masks);

  std::size_t Count() const { return masks_.size(); }
  const std::string& Text(std::size_t index) const { return masks_[index].text; }

  // Whether `name` fits mask `index` by the folder listing's rules; `signature` is
  // NameSignature::Of(name).
  bool Fits(std::size_t index, std::string_view name, const NameSignature& signature) const;
  // Whether `name` fits at least one of the masks.
  bool FitsAny(std::string_view name) const;
  // Whether every name fits one of the masks ("*" or "*.*" among them).
  bool MatchesAll() const { return matchesAll_; }

 private:
  struct Mask {
    std::string text;
    bool matchesAll = false;
    // ASCII characters that every fitting name holds, and the last character that every
    // fitting name ends with (0: no such demand).
    std::uint64_t needLow = 0;
    std::uint64_t needHigh = 0;
    unsigned char last = 0;
  };
  std::vector<Mask> masks_;
  bool matchesAll_ = false;
};

}  // namespace ostrel::search
