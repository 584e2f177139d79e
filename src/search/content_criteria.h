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
#include "search/custom_criteria.h"

namespace ostrel::platform {
class FileSystem;
}

namespace ostrel::search {

enum TContentSearchOption : std::uint8_t {
  csoCaseSensitive = 0,  // letters must match in case
  csoWholeWord = 1,      // an occurrence counts only between delimiters
  csoNegate = 2,         // the test passes when the phrase is not found
};

// A set of TContentSearchOption, one bit each (csoCaseSensitive 1, csoWholeWord 2, csoNegate 4).
class TContentSearchOptions {
 public:
  constexpr TContentSearchOptions() = default;
  constexpr TContentSearchOptions(std::initializer_list<TContentSearchOption> options) {
    for (auto option : options) bits_ |= Bit(option);
  }
  static constexpr TContentSearchOptions FromBits(std::uint8_t bits) {
    TContentSearchOptions result;
    result.bits_ = bits & 7;
    return result;
  }

  constexpr bool Contains(TContentSearchOption option) const { return bits_ & Bit(option); }
  constexpr void Include(TContentSearchOption option) { bits_ |= Bit(option); }
  constexpr void Exclude(TContentSearchOption option) { bits_ &= ~Bit(option); }
  constexpr std::uint8_t Bits() const { return bits_; }
  constexpr bool Empty() const { return bits_ == 0; }
  friend constexpr bool operator==(TContentSearchOptions, TContentSearchOptions) = default;

 private:
  static constexpr std::uint8_t Bit(TContentSearchOption option) {
    return static_cast<std::uint8_t>(1u << option);
  }
  std::uint8_t bits_ = 0;
};

// The phrase in the three encodings a file may use.
struct TStringVariants {
  std::string Ansi;     // the phrase as given (the platform's 8-bit text)
  std::u16string Wide;  // converted to UTF-16
  std::string Utf8;     // encoded as UTF-8
};

// The phrase compiled for the scan: per encoding of the file, the characters as they are and
// folded, each with its prefix table. Built when the phrase is set, never per file.
struct TCompiledPhrase {
  TPhrasePattern nativePlain, nativeFolded;
  TPhrasePattern utf8Plain, utf8Folded;
  TPhrasePattern widePlain, wideFolded;

  static TCompiledPhrase Build(const TStringVariants& variants);
  const TPhrasePattern& For(TTextEncoding encoding, bool caseSensitive) const;
};

class TContentCriteria : public TCustomCriteria {
 public:
  TContentCriteria() = default;

  // The text looked for; empty means no content test.
  const std::string& Phrase() const { return phrase_; }
  // Stores a phrase that differs (with regard to case) and rebuilds its variants.
  void SetPhrase(std::string_view value);
  TContentSearchOptions Options() const { return options_; }
  void SetOptions(TContentSearchOptions value) { options_ = value; }
  const TStringVariants& Variants() const { return variants_; }

  // Whether the file `fileName` (the full path) passes: always without a phrase (no file is
  // opened then); otherwise whether the phrase occurs, reversed by csoNegate. A file that cannot
  // be opened or read is rejected, with csoNegate too.
  bool Matches(platform::FileSystem& fs, const std::string& fileName) const;

  // Phrase empty, Options empty.
  void Clear() override;
  // Copies Phrase (through its setter), then Options.
  void Assign(const TCustomCriteria& source) override;
  const char* ClassName() const override { return "TContentCriteria"; }

 private:
  std::string phrase_;
  TContentSearchOptions options_;
  TStringVariants variants_;
  TCompiledPhrase compiled_;
};

// Scans one file for the phrase: reads its byte-order mark and then the text in blocks of
// kContentBlockSize bytes. Returns whether the phrase was found, reversed by csoNegate, or
// nothing when the file cannot be opened or read. `phrase` must not be empty.
std::optional<bool> FindPhraseInFile(platform::FileSystem& fs, const std::string& fileName,
                                     const TCompiledPhrase& phrase, TContentSearchOptions options);

}  // namespace ostrel::search
