// The streaming phrase scan behind the content criteria. The text is fed in blocks of any size;
// the scanner keeps only its small state between blocks (a partial character, the position in
// the phrase, a look-back of one phrase length of word-delimiter flags), so an occurrence that
// straddles two blocks is found and no more than one block ever needs to be in memory.
//
// Text and phrase are compared as characters (code points) in every encoding, folded with the
// platform's lower-case conversion unless case matters; every occurrence is found, overlapping
// ones included (a prefix table over the phrase, so "aab" is found in "aaab").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search/content_scan_decode.h"

namespace ostrel::search {

// How a file's bytes are read as characters.
enum class TextEncoding : std::uint8_t {
  kNative,   // the platform's 8-bit text (UTF-8 on POSIX, the ANSI code page on Windows)
  kUtf8,     // UTF-8 after its byte-order mark
  kUtf16LE,  // UTF-16 after the mark FF FE
  kUtf16BE,  // UTF-16 after the mark FE FF
};

// The file is read in blocks of this many bytes.
inline constexpr std::size_t kContentBlockSize = 61440;

// The characters of a text in one encoding. A byte that is not part of a valid UTF-8 sequence is
// one character of its own (0xDC00 + byte), as the platform's NextChar reads it; a lone UTF-16
// surrogate is one character too. An odd last byte of UTF-16 text is ignored.
std::vector<char32_t> DecodeText(TextEncoding encoding, std::string_view bytes);
std::vector<char32_t> DecodeUtf16(std::u16string_view text);

// The case fold and the word-delimiter test that the scan applies per character.
char32_t FoldForScan(char32_t ch);
bool IsWordDelimiter(char32_t ch);  // not a letter or digit; 0 is a delimiter

// A phrase as characters, ready for the scan: with its prefix table (for each length k, the
// length of the longest proper border of the first k characters).
class PhrasePattern {
 public:
  PhrasePattern() = default;
  explicit PhrasePattern(std::vector<char32_t> units);

  const std::vector<char32_t>& Units() const { return units_; }
  const std::vector<std::uint32_t>& Borders() const { return borders_; }
  std::size_t Length() const { return units_.size(); }

 private:
  std::vector<char32_t> units_;
  std::vector<std::uint32_t> borders_;
};

// One scan of one text.
class PhraseScanner {
 public:
  // `pattern` must outlive the scanner. With `foldCase` every text character is
  // folded before it is compared (the pattern is then the folded phrase). With `wholeWord` an
  // occurrence counts only with a delimiter (or the start or end of the text) on both sides.
  PhraseScanner(TextEncoding encoding, const PhrasePattern& pattern, bool foldCase, bool wholeWord);

  // Feeds the next bytes of the text; true once the phrase has been found.
  bool Feed(const char* data, std::size_t size);
  // Ends the text (a partial last character is read as it stands); true when found.
  bool Finish();
  bool Found() const { return found_; }

 private:
  // Takes the next character of the text; sets found_.
  void Unit(char32_t ch);

  TextEncoding encoding_;
  const char32_t* units_;         // the phrase (of the pattern given)
  const std::uint32_t* borders_;  // its prefix table
  std::uint32_t length_;
  bool foldCase_;
  bool wholeWord_;
  bool found_ = false;

  // Position in the phrase (characters matched so far).
  std::uint32_t matched_ = 0;
  // Whole word: an occurrence waits for the character after it; the delimiter flags of at
  // least the last length_ + 1 characters, by character count (a power-of-two ring).
  bool pendingOccurrence_ = false;
  std::uint64_t charCount_ = 0;
  std::uint64_t historyMask_ = 0;
  std::vector<std::uint8_t> delimiterHistory_;

  // A character in the making may straddle two blocks.
  scan_detail::NativeDecoder native_;
  scan_detail::Utf8Decoder utf8_;
  scan_detail::Utf16Decoder utf16_;
};

}  // namespace ostrel::search
