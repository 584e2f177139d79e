// Content criteria: accept a file by whether a phrase occurs in its text. The encoding comes
// from the file's byte-order mark (UTF-16 in either order, UTF-8), else the platform's 8-bit
// text; the phrase is held in every encoding so that each file is scanned in its own.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "search/content_scan.h"

namespace ostrel::platform {
class FileSystem;
}

namespace ostrel::search {

enum class ContentSearchOption : std::uint8_t {
  kCaseSensitive = 0,  // letters must match in case
  kWholeWord = 1,      // an occurrence counts only between delimiters
  kNegate = 2,         // the test passes when the phrase is not found
};

// A set of ContentSearchOption, one bit each (ContentSearchOption::kCaseSensitive 1,
// ContentSearchOption::kWholeWord 2, ContentSearchOption::kNegate 4).
class ContentSearchOptions {
 public:
  constexpr ContentSearchOptions() = default;
  constexpr ContentSearchOptions(std::initializer_list<ContentSearchOption> options) {
    for (auto option : options) bits_ |= Bit(option);
  }
  static constexpr ContentSearchOptions FromBits(std::uint8_t bits) {
    ContentSearchOptions result;
    result.bits_ = bits & 7;
    return result;
  }

  constexpr bool Contains(ContentSearchOption option) const { return bits_ & Bit(option); }
  constexpr void Include(ContentSearchOption option) { bits_ |= Bit(option); }
  constexpr void Exclude(ContentSearchOption option) { bits_ &= ~Bit(option); }
  constexpr std::uint8_t Bits() const { return bits_; }
  constexpr bool Empty() const { return bits_ == 0; }
  friend constexpr bool operator==(ContentSearchOptions, ContentSearchOptions) = default;

 private:
  static constexpr std::uint8_t Bit(ContentSearchOption option) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(option));
  }
  std::uint8_t bits_ = 0;
};

// The phrase in the three encodings a file may use.
struct StringVariants {
  std::string ansi;     // the phrase as given (the platform's 8-bit text)
  std::u16string wide;  // converted to UTF-16
  std::string utf8;     // encoded as UTF-8
};

// The phrase compiled for the scan: per encoding of the file, the characters as they are and
// folded, each with its prefix table. Built when the phrase is set, never per file.
struct CompiledPhrase {
  PhrasePattern nativePlain, nativeFolded;
  PhrasePattern utf8Plain, utf8Folded;
  PhrasePattern widePlain, wideFolded;

  static CompiledPhrase Build(const StringVariants& variants);
  const PhrasePattern& For(TextEncoding encoding, bool caseSensitive) const;
};

class ContentCriteria {
 public:
  ContentCriteria() = default;

  // The text looked for; empty means no content test.
  const std::string& Phrase() const { return phrase_; }
  // Stores a phrase that differs (with regard to case) and rebuilds its variants.
  void SetPhrase(std::string_view value);
  ContentSearchOptions Options() const { return options_; }
  void SetOptions(ContentSearchOptions value) { options_ = value; }
  const StringVariants& Variants() const { return variants_; }

  // Whether the file `fileName` (the full path) passes: always without a phrase (no file is
  // opened then); otherwise whether the phrase occurs, reversed by ContentSearchOption::kNegate. A
  // file that cannot be opened or read is rejected, with ContentSearchOption::kNegate too.
  bool Matches(platform::FileSystem& fs, const std::string& fileName) const;

  // Phrase empty, Options empty.
  void Clear();

 private:
  std::string phrase_;
  ContentSearchOptions options_;
  StringVariants variants_;
  CompiledPhrase compiled_;
};

// Scans one file for the phrase: reads its byte-order mark and then the text in blocks of
// kContentBlockSize bytes. Returns whether the phrase was found, reversed by
// ContentSearchOption::kNegate, or nothing when the file cannot be opened or read. `phrase` must
// not be empty.
std::optional<bool> FindPhraseInFile(platform::FileSystem& fs, const std::string& fileName,
                                     const CompiledPhrase& phrase, ContentSearchOptions options);

}  // namespace ostrel::search
