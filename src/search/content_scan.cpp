#include "search/content_scan.h"

#include <utility>

#include "platform/code_page.h"

namespace ostrel::search {
namespace {

// Feeds `size` bytes to `decoder`, stopping as soon as `emit` asks to.
template <class Decoder, class Emit>
void FeedBytes(Decoder& decoder, const char* data, std::size_t size, Emit& emit) {
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(data[i]);
    if constexpr (requires { decoder.Idle(); }) {
      // Most text is ASCII: hand it on without the decoder.
      if (byte < 0x80 && decoder.Idle()) {
        if (emit(static_cast<char32_t>(byte))) return;
        continue;
      }
    }
    if (decoder.Put(byte, emit)) return;
  }
}

template <class Decoder>
std::vector<char32_t> DecodeWith(Decoder decoder, std::string_view bytes) {
  std::vector<char32_t> chars;
  auto emit = [&chars](char32_t ch) {
    chars.push_back(ch);
    return false;
  };
  FeedBytes(decoder, bytes.data(), bytes.size(), emit);
  decoder.Finish(emit);
  return chars;
}

inline char32_t Fold(char32_t ch) {
  if (ch < 0x80) return (ch >= 'A' && ch <= 'Z') ? ch + ('a' - 'A') : ch;
  return platform::FoldChar(ch);
}

inline bool IsDelimiter(char32_t ch) {
  if (ch < 0x80) {
    return !((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'));
  }
  return !platform::IsLetterOrDigit(ch);
}

}  // namespace

std::vector<char32_t> DecodeText(TextEncoding encoding, std::string_view bytes) {
  switch (encoding) {
    case TextEncoding::kNative:
      return DecodeWith(scan_detail::NativeDecoder{}, bytes);
    case TextEncoding::kUtf8:
      return DecodeWith(scan_detail::Utf8Decoder{}, bytes);
    case TextEncoding::kUtf16LE:
      return DecodeWith(scan_detail::Utf16Decoder{false}, bytes);
    case TextEncoding::kUtf16BE:
      return DecodeWith(scan_detail::Utf16Decoder{true}, bytes);
  }
  return {};
}

std::vector<char32_t> DecodeUtf16(std::u16string_view text) {
  std::vector<char32_t> chars;
  auto emit = [&chars](char32_t ch) {
    chars.push_back(ch);
    return false;
  };
  scan_detail::Utf16Decoder decoder;
  for (const char16_t unit : text) decoder.PutUnit(unit, emit);
  decoder.Finish(emit);
  return chars;
}

char32_t FoldForScan(char32_t ch) {
  return Fold(ch);
}

bool IsWordDelimiter(char32_t ch) {
  return IsDelimiter(ch);
}

PhrasePattern::PhrasePattern(std::vector<char32_t> units) : units_(std::move(units)) {
  // borders_[k]: length of the longest proper border of the first k characters.
  borders_.assign(units_.size() + 1, 0);
  std::uint32_t border = 0;
  for (std::size_t k = 1; k < units_.size(); ++k) {
    while (border > 0 && units_[k] != units_[border]) border = borders_[border];
    if (units_[k] == units_[border]) ++border;
    borders_[k + 1] = border;
  }
}

PhraseScanner::PhraseScanner(TextEncoding encoding, const PhrasePattern& pattern, bool foldCase,
                             bool wholeWord)
    : encoding_(encoding),
      units_(pattern.Units().data()),
      borders_(pattern.Borders().data()),
      length_(static_cast<std::uint32_t>(pattern.Length())),
      foldCase_(foldCase),
      wholeWord_(wholeWord),
      utf16_(encoding == TextEncoding::kUtf16BE) {
  // The empty text occurs everywhere.
  if (length_ == 0) found_ = true;
  if (wholeWord_) {
    std::size_t slots = 1;
    while (slots < std::size_t{length_} + 1) slots *= 2;
    delimiterHistory_.assign(slots, 0);
    historyMask_ = slots - 1;
  }
}

inline void PhraseScanner::Unit(char32_t ch) {
  const char32_t c = foldCase_ ? Fold(ch) : ch;
  if (!wholeWord_) {
    // After a mismatch the scan falls back to the longest part of the phrase that still ends
    // here, so no occurrence that overlaps a failed partial one is missed.
    while (matched_ > 0 && units_[matched_] != c) matched_ = borders_[matched_];
    if (units_[matched_] == c && ++matched_ == length_) found_ = true;
    return;
  }

  const bool delimiter = IsDelimiter(ch);
  if (pendingOccurrence_) {
    pendingOccurrence_ = false;
    if (delimiter) {
      found_ = true;
      return;
    }
  }
  while (matched_ > 0 && units_[matched_] != c) matched_ = borders_[matched_];
  if (units_[matched_] == c) ++matched_;
  delimiterHistory_[charCount_ & historyMask_] = delimiter ? 1 : 0;
  ++charCount_;
  if (matched_ < length_) return;
  // The occurrence covers the last length_ characters; it counts when the character before
  // it (or the start of the text) is a delimiter and, once known, the one after it too.
  const std::uint64_t start = charCount_ - length_;
  if (start == 0 || delimiterHistory_[(start - 1) & historyMask_] != 0) {
    pendingOccurrence_ = true;
  }
  // The search goes on at the next possible start, also when this occurrence is rejected.
  matched_ = borders_[length_];
}

bool PhraseScanner::Feed(const char* data, std::size_t size) {
  if (found_) return true;
  auto emit = [this](char32_t ch) {
    Unit(ch);
    return found_;
  };
  switch (encoding_) {
    case TextEncoding::kNative:
      FeedBytes(native_, data, size, emit);
      break;
    case TextEncoding::kUtf8:
      FeedBytes(utf8_, data, size, emit);
      break;
    case TextEncoding::kUtf16LE:
    case TextEncoding::kUtf16BE:
      FeedBytes(utf16_, data, size, emit);
      break;
  }
  return found_;
}

bool PhraseScanner::Finish() {
  if (found_) return true;
  auto emit = [this](char32_t ch) {
    Unit(ch);
    return found_;
  };
  switch (encoding_) {
    case TextEncoding::kNative:
      native_.Finish(emit);
      break;
    case TextEncoding::kUtf8:
      utf8_.Finish(emit);
      break;
    case TextEncoding::kUtf16LE:
    case TextEncoding::kUtf16BE:
      utf16_.Finish(emit);
      break;
  }
  // The end of the text is a delimiter after a whole-word occurrence.
  if (pendingOccurrence_) found_ = true;
  pendingOccurrence_ = false;
  return found_;
}

}  // namespace ostrel::search
