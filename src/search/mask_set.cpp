#include "search/mask_set.h"

#include "platform/listing_mask.h"

namespace ostrel::search {
namespace {

unsigned char FoldAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Characters that match something other than themselves in a listing mask: the wildcards, the
// dot (which may also fit the end of a name) and the DOS forms of the wildcards.
bool IsSpecial(unsigned char c) {
  return c == '*' || c == '?' || c == '.' || c == '<' || c == '>' || c == '"';
}

void AddChar(std::uint64_t& low, std::uint64_t& high, unsigned char c) {
  if (c < 64) {
    low |= std::uint64_t{1} << c;
  } else {
    high |= std::uint64_t{1} << (c - 64);
  }
}

}  // namespace

NameSignature NameSignature::Of(std::string_view name) {
  NameSignature signature;
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) {
      signature.asciiOnly = false;
      return signature;
    }
    AddChar(signature.charsLow, signature.charsHigh, FoldAscii(c));
  }
  if (!name.empty()) signature.last = FoldAscii(static_cast<unsigned char>(name.back()));
  return signature;
}

MaskSet::MaskSet(const std::vector<std::string>& masks) {
  masks_.reserve(masks.size());
  for (const auto& text : masks) {
    Mask mask;
    mask.text = text;
    mask.matchesAll = platform::IsMatchAllMask(text);
    // Every ASCII character of the mask that stands for itself must be matched by one character
    // of the name that folds to it. Characters beyond ASCII demand nothing here: some fold to
    // ASCII letters, and the full test below decides for them.
    for (char ch : text) {
      auto c = static_cast<unsigned char>(ch);
      if (c < 0x80 && !IsSpecial(c)) AddChar(mask.needLow, mask.needHigh, FoldAscii(c));
    }
    if (!text.empty()) {
      auto c = static_cast<unsigned char>(text.back());
      if (c < 0x80 && !IsSpecial(c)) mask.last = FoldAscii(c);
    }
    matchesAll_ = matchesAll_ || mask.matchesAll;
    masks_.push_back(std::move(mask));
  }
}

bool MaskSet::Fits(std::size_t index, std::string_view name, const NameSignature& signature) const {
  const Mask& mask = masks_[index];
  if (mask.matchesAll) return true;
  if (signature.asciiOnly) {
    if ((mask.needLow & ~signature.charsLow) != 0) return false;
    if ((mask.needHigh & ~signature.charsHigh) != 0) return false;
    if (mask.last != 0 && mask.last != signature.last) return false;
  }
  return platform::MatchesListingMask(name, mask.text);
}

bool MaskSet::FitsAny(std::string_view name) const {
  const NameSignature signature = NameSignature::Of(name);
  for (std::size_t i = 0; i < masks_.size(); ++i) {
    if (Fits(i, name, signature)) return true;
  }
  return false;
}

}  // namespace ostrel::search
