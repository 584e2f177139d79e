/*
 * Tests the content filter, which reads a file block by block looking for a phrase, on in-memory
 * and real files. MemoryFileSystem only serves reads. Each reader refers to its map entry and to
 * the shared bytesRead counter, so a test can see how far a search read. Test texts are written in
 * UTF-8 and re-encoded by local converters into four forms, with or without a byte order mark, and
 * Passes stores them at "/f" before matching. PhraseScanner is also fed random texts in random
 * pieces and checked against a brute-force search.
 */
#include "search/content_criteria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/services.h"
#include "search/content_scan.h"
#include "search/file_criteria.h"
#include "support/scratch_folder.h"

namespace ostrel::search {
namespace {

// Files held in memory. A reader hands out at most `chunk` bytes per call, so a block is
// gathered from several reads, and fails once it has handed out `failAfter` bytes.
class MemoryFileSystem : public platform::FileSystem {
 public:
  struct File {
    std::string bytes;
    // The largest size_t, so by default a reader never reaches its failure point.
    std::size_t failAfter = static_cast<std::size_t>(-1);
  };

  bool List(const std::string&, std::string_view, platform::DirListing&) override {
    return false;
  }
  ostrel::platform::DeletionOutcome DeleteListedFile(const std::string&,
                                                     const ostrel::platform::FileId&) override {
    return ostrel::platform::OutcomeOf(false);
  }
  ostrel::platform::DeletionOutcome RemoveFolder(const std::string&) override {
    return ostrel::platform::OutcomeOf(false);
  }
  bool FileExists(const std::string& path) override { return files.count(path) != 0; }
  bool FolderExists(const std::string&) override { return false; }
  std::string FullPath(const std::string& path) override { return path; }
  // Every open is counted, also of a missing file, which then gets no reader.
  std::unique_ptr<platform::FileReader> OpenRead(const std::string& path) override {
    ++opens;
    const auto found = files.find(path);
    if (found == files.end()) return nullptr;
    // The reader refers to the File held in the map and adds each byte it hands out to the shared
    // bytesRead.
    return std::make_unique<Reader>(found->second, chunk, bytesRead);
  }
  bool ReadWholeFile(const std::string&, std::string&) override { return false; }
  bool ReplaceFile(const std::string&, std::string_view) override { return false; }
  bool CreateFolders(const std::string&) override { return false; }

  std::map<std::string, File> files;
  // This size is odd, so a read can end halfway through a two-byte UTF-16 unit.
  std::size_t chunk = 4099;
  int opens = 0;
  std::size_t bytesRead = 0;

 private:
  class Reader : public platform::FileReader {
   public:
    Reader(const File& file, std::size_t chunk, std::size_t& bytesRead)
        : file_(file), chunk_(chunk), bytesRead_(bytesRead) {}
    // Hands out the smallest of the caller's room, the chunk and the bytes left, cut back to the
    // failure point, and returns 0 at the end of the file. With failAfter 1000 and a large buffer,
    // the first call returns 1000 bytes and the next returns -1. With failAfter 0, the first call
    // fails.
    std::ptrdiff_t Read(char* buffer, std::size_t capacity) override {
      if (pos_ >= file_.failAfter) return -1;
      std::size_t count = std::min({capacity, chunk_, file_.bytes.size() - pos_});
      count = std::min(count, file_.failAfter - pos_);
      std::copy_n(file_.bytes.data() + pos_, count, buffer);
      pos_ += count;
      bytesRead_ += count;
      return static_cast<std::ptrdiff_t>(count);
    }
    // The full size is reported even when reading will fail partway.
    std::int64_t Size() const override { return static_cast<std::int64_t>(file_.bytes.size()); }

   private:
    const File& file_;
    std::size_t chunk_;
    std::size_t& bytesRead_;
    std::size_t pos_ = 0;
  };
};

// How a test text is written to a file.
enum class Form { Native, Utf8Marked, Utf16LE, Utf16BE };
// Each test that loops over kForms runs all its cases in every encoding.
constexpr Form kForms[] = {Form::Native, Form::Utf8Marked, Form::Utf16LE, Form::Utf16BE};

const char* FormName(Form form) {
  switch (form) {
    case Form::Native:
      return "native";
    case Form::Utf8Marked:
      return "UTF-8 with mark";
    case Form::Utf16LE:
      return "UTF-16 LE";
    case Form::Utf16BE:
      return "UTF-16 BE";
  }
  return "?";
}

// The characters of valid UTF-8 test text, decoded here so that the test data does not rest on
// the decoders under test.
std::u32string Chars(std::string_view utf8) {
  std::u32string chars;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The sequence length comes from the lead byte alone, and continuation bytes go unchecked,
    // since the input must be valid UTF-8.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The lead keeps its low 7 - length bits. For "я" (D1 8F), length 2 masks with 0x1F to give
    // 0x11, then (0x11 << 6) | 0x0F = 0x44F.
    char32_t ch = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) ch = (ch << 6) | (utf8[i + k] & 0x3F);
    chars += ch;
    i += length;
  }
  return chars;
}

// Each code point is written in one to four bytes, the count chosen by whether it lies below 0x80,
// 0x800 or 0x10000.
std::string Utf8(std::u32string_view chars) {
  std::string out;
  for (const char32_t ch : chars) {
    if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else if (ch < 0x800) {
      out += static_cast<char>(0xC0 | (ch >> 6));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
      out += static_cast<char>(0xE0 | (ch >> 12));
      out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (ch >> 18));
      out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    }
  }
  return out;
}

std::string Utf16(std::u32string_view chars, bool bigEndian) {
  std::string out;
  // Writes one 16-bit unit as two bytes: high byte first for big endian, low byte first otherwise.
  auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  for (const char32_t ch : chars) {
    if (ch < 0x10000) {
      unit(ch);
    } else {
      // A code point above U+FFFF becomes a surrogate pair. For U+1F600, 0x1F600 - 0x10000 =
      // 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
      unit(0xD800 + ((ch - 0x10000) >> 10));
      unit(0xDC00 + ((ch - 0x10000) & 0x3FF));
    }
  }
  return out;
}

// The text without the mark, in the encoding of `form`.
std::string Body(Form form, std::u32string_view chars) {
  // Native and marked UTF-8 have the same body, so the native form differs only in having no mark.
  switch (form) {
    case Form::Native:
    case Form::Utf8Marked:
      return Utf8(chars);
    case Form::Utf16LE:
      return Utf16(chars, false);
    case Form::Utf16BE:
      return Utf16(chars, true);
  }
  return {};
}

// The byte order mark that heads a file in each form.
std::string Mark(Form form) {
  switch (form) {
    case Form::Native:
      return "";
    case Form::Utf8Marked:
      return "\xEF\xBB\xBF";
    case Form::Utf16LE:
      return "\xFF\xFE";
    case Form::Utf16BE:
      return "\xFE\xFF";
  }
  return {};
}

std::string FileBytes(Form form, std::string_view utf8Text) {
  return Mark(form) + Body(form, Chars(utf8Text));
}

// The scanner is told its encoding directly, because it is fed bodies that carry no mark.
TextEncoding EncodingOf(Form form) {
  switch (form) {
    case Form::Native:
      return TextEncoding::kNative;
    case Form::Utf8Marked:
      return TextEncoding::kUtf8;
    case Form::Utf16LE:
      return TextEncoding::kUtf16LE;
    case Form::Utf16BE:
      return TextEncoding::kUtf16BE;
  }
  return TextEncoding::kNative;
}

// Overwrites whatever "/f" held, so one MemoryFileSystem can serve several calls in turn.
bool Passes(MemoryFileSystem& fs, const std::string& bytes, std::string_view phrase,
            ContentSearchOptions options) {
  fs.files["/f"] = {bytes};
  ContentCriteria criteria;
  criteria.SetPhrase(phrase);
  criteria.SetOptions(options);
  return criteria.Matches(fs, "/f");
}

constexpr ContentSearchOptions kNone{};
constexpr ContentSearchOptions kCase{ContentSearchOption::kCaseSensitive};
constexpr ContentSearchOptions kWord{ContentSearchOption::kWholeWord};
constexpr ContentSearchOptions kNegate{ContentSearchOption::kNegate};

// Matching ignores case unless kCaseSensitive is set, Cyrillic included. Whole words need a
// neighbour that is not a letter or digit, so "_" and the dash count as boundaries but "é" does
// not. kNegate inverts the result, also for an empty text and for a rejected whole word.
TEST(ContentCriteria, PhraseInEveryEncoding) {
  struct Case {
    const char* phrase;
    const char* text;
    ContentSearchOptions options;
    bool passes;
  };
  const Case cases[] = {
      {"Hello", "say hello there", kNone, true},
      {"Hello", "say hello there", kCase, false},
      {"hello", "say hello there", kCase, true},
      {"ФАЙЛ", "мой файл", kNone, true},
      {"ФАЙЛ", "мой файл", kCase, false},
      {"файл", "мой файл", kCase, true},
      {"cat", "concatenate", kWord, false},
      {"cat", "cats", kWord, false},
      {"cat", "a cat.", kWord, true},
      {"cat", "cat", kWord, true},
      {"cat", "cat is", kWord, true},
      {"cat", "the cat", kWord, true},
      {"cat", "x_cat_y", kWord, true},
      {"cat", "écat", kWord, false},
      {"cat", "—cat—", kWord, true},
      {"Cat", "the CAT.", kWord, true},
      {"Cat",
       "the CAT.",
       {ContentSearchOption::kWholeWord, ContentSearchOption::kCaseSensitive},
       false},
      {"кот", "котик", kWord, false},
      {"кот", "(кот)", kWord, true},
      // An occurrence that overlaps a failed partial one.
      {"aab", "aaab", kNone, true},
      {"abcabd", "abcabcabd", kNone, true},
      // After a rejected whole-word occurrence the search goes on, overlaps included.
      {"ab", "abab ab", kWord, true},
      {"ab", "abab", kWord, false},
      {"a a", "ba a a", kWord, true},
      {"a a", "ba a ab", kWord, false},
      {"a😀b", "xa😀by", kNone, true},
      {"A😀B", "xa😀by", kNone, true},
      {"x", "", kNone, false},
      {"cat", "a cat", kNegate, false},
      {"dog", "a cat", kNegate, true},
      {"x", "", kNegate, true},
      {"cat", "concatenate", {ContentSearchOption::kWholeWord, ContentSearchOption::kNegate}, true},
  };
  // Each case runs in every form on a fresh file system.
  for (const Form form : kForms) {
    for (const auto& c : cases) {
      MemoryFileSystem fs;
      EXPECT_EQ(Passes(fs, FileBytes(form, c.text), c.phrase, c.options), c.passes)
          << FormName(form) << ": \"" << c.phrase << "\" in \"" << c.text << "\" options "
          << int(c.options.Bits());
    }
  }
}

// Files whose first bytes look like a mark, or are too short for one.
TEST(ContentCriteria, ByteOrderMarks) {
  // An incomplete UTF-8 mark is read as ordinary bytes. A UTF-16 mark makes the rest be read in
  // two-byte units, so in FF FE a 0 b only "a" is a character.
  struct Case {
    std::string bytes;
    const char* phrase;
    bool found;
  };
  const Case cases[] = {
      {std::string("\xEF\xBB") + "abc", "abc", true},
      {"x", "x", true},
      {std::string("\xEF\xBB\xBF") + "abc", "abc", true},
      {std::string("\xFF\xFE") + "a", "a", false},  // the odd last byte is ignored
      {std::string("\xFF\xFE") + std::string("a\0b", 3), "a", true},
      {std::string("\xFF\xFE") + std::string("a\0b", 3), "ab", false},
      {std::string("\xFE\xFF") + std::string("\0a\0b", 4), "ab", true},
      {std::string("\xFF\xFE") + "ab", "ab", false},  // one unit U+6261
      {"a\xFF"
       "b",
       "a\xFF"
       "b",
       true},  // a byte outside UTF-8 matches itself
  };
  for (const auto& c : cases) {
    MemoryFileSystem fs;
    EXPECT_EQ(Passes(fs, c.bytes, c.phrase, kNone), c.found) << c.phrase;
  }
}

// An empty phrase passes every path without opening anything, including a missing file, even when
// negated.
TEST(ContentCriteria, EmptyPhraseOpensNoFile) {
  MemoryFileSystem fs;
  ContentCriteria criteria;
  criteria.SetOptions({ContentSearchOption::kNegate, ContentSearchOption::kWholeWord});
  EXPECT_TRUE(criteria.Matches(fs, "/missing"));
  fs.files["/f"] = {"text"};
  EXPECT_TRUE(criteria.Matches(fs, "/f"));
  EXPECT_EQ(fs.opens, 0);
}

TEST(ContentCriteria, FilesThatCannotBeReadAreRejected) {
  // Three whole blocks of 'x', so a failure can be placed in the first block or a later one.
  const std::string text(3 * kContentBlockSize, 'x');
  struct Case {
    const char* name;
    bool present;
    std::size_t failAfter;
    const char* phrase;
    ContentSearchOptions options;
    bool passes;
  };
  // A file that cannot be read always fails. Negation never turns a missing file, or a read
  // failure early or late, into a pass.
  const Case cases[] = {
      {"missing", false, 0, "x", kNone, false},
      {"missing, negated", false, 0, "y", kNegate, false},
      {"fails at once, negated", true, 0, "y", kNegate, false},
      {"fails in the first block, negated", true, 1000, "y", kNegate, false},
      {"fails in a later block, negated", true, kContentBlockSize + 5, "y", kNegate, false},
      // Found before the failure: the rest of the file is not read.
      {"found in the first block", true, kContentBlockSize + 5, "x", kNone, true},
  };
  for (const auto& c : cases) {
    MemoryFileSystem fs;
    // failAfter stops the reader at that byte offset.
    if (c.present) fs.files["/f"] = {text, c.failAfter};
    ContentCriteria criteria;
    criteria.SetPhrase(c.phrase);
    criteria.SetOptions(c.options);
    EXPECT_EQ(criteria.Matches(fs, "/f"), c.passes) << c.name;
  }
}

TEST(ContentCriteria, ReadingStopsOnceThePhraseIsFound) {
  MemoryFileSystem fs;
  fs.files["/f"] = {"needle" + std::string(3 * kContentBlockSize, 'x')};
  ContentCriteria criteria;
  criteria.SetPhrase("needle");
  EXPECT_TRUE(criteria.Matches(fs, "/f"));
  // The counter shows exactly one block, though the odd chunk size needs several reads to fill it,
  // so reading stops right after the block that held the phrase.
  EXPECT_EQ(fs.bytesRead, kContentBlockSize);
}

// An occurrence, or a character of it, across the end of the first block of the file.
TEST(ContentCriteria, OccurrenceAcrossTwoBlocks) {
  struct Case {
    const char* phrase;
    const char* tail;  // written so that it begins two characters before the block's end
    ContentSearchOptions options;
    bool passes;
  };
  // Each tail puts its first two characters at the end of the first block. "needle" is split after
  // "ne", and a whole-word check must look past the block to the next character.
  const Case cases[] = {
      {"ФАЙЛ", "файл", kNone, true}, {"needle", "needle", kNone, true},
      {"ne", "ne", kWord, true},     {"ne", "nes", kWord, false},
      {"ne", "ne.", kWord, true},    {"aab", "aaab", kNone, true},
  };
  for (const Form form : kForms) {
    for (const auto& c : cases) {
      const std::string mark = Mark(form);
      const std::string unit = Body(form, U" ");
      const std::string tail = Body(form, Chars(c.tail));
      const std::string firstTwo = Body(form, Chars(c.tail).substr(0, 2));
      // Blanks up to two characters before the end of the first block.
      const std::size_t lead = (kContentBlockSize - mark.size() - firstTwo.size()) / unit.size();
      std::string bytes = mark;
      for (std::size_t i = 0; i < lead; ++i) bytes += unit;
      // The division must come out even, or the tail would not start exactly two characters before
      // the block's end.
      ASSERT_EQ(bytes.size() + firstTwo.size(), kContentBlockSize) << FormName(form);
      // Text after the tail keeps the occurrence away from the file's end, so only the block
      // boundary is under test.
      bytes += tail + Body(form, U" and more");
      MemoryFileSystem fs;
      EXPECT_EQ(Passes(fs, bytes, c.phrase, c.options), c.passes)
          << FormName(form) << ": " << c.phrase << " in " << c.tail;
    }
  }
}

// The file's end counts as a word boundary, while a letter right after the phrase still rejects
// it.
TEST(ContentCriteria, WholeWordAtTheVeryEndOfTheFile) {
  for (const Form form : kForms) {
    MemoryFileSystem fs;
    EXPECT_TRUE(Passes(fs, FileBytes(form, "the end"), "end", kWord)) << FormName(form);
    EXPECT_FALSE(Passes(fs, FileBytes(form, "the ends"), "end", kWord)) << FormName(form);
  }
}

// The scan against a plain search over characters, on random text fed in pieces of every size.
bool ReferenceFind(std::u32string_view text, std::u32string_view phrase, bool fold,
                   bool wholeWord) {
  // Folding compares both characters through FoldChar, the same function that folds the scanner's
  // pattern below.
  auto same = [fold](char32_t a, char32_t b) {
    return fold ? platform::FoldChar(a) == platform::FoldChar(b) : a == b;
  };
  auto delimiter = [](char32_t ch) { return !platform::IsLetterOrDigit(ch); };
  // Every start is tried, so overlapping occurrences and those rejected as partial words are all
  // seen. The first that fits, and for whole words has a boundary or text edge on both sides,
  // decides.
  for (std::size_t start = 0; start + phrase.size() <= text.size(); ++start) {
    bool fits = true;
    for (std::size_t k = 0; k < phrase.size() && fits; ++k) fits = same(text[start + k], phrase[k]);
    if (!fits) continue;
    if (!wholeWord) return true;
    const std::size_t end = start + phrase.size();
    if ((start == 0 || delimiter(text[start - 1])) &&
        (end == text.size() || delimiter(text[end]))) {
      return true;
    }
  }
  return false;
}

TEST(PhraseScanner, AgreesWithAPlainSearchWhateverTheBlockSizes) {
  // A small alphabet makes repeats and overlaps common; the wide one brings in every length
  // of character.
  const std::u32string alphabets[] = {U"aA b", U"aAb яЯ😀"};
  // A fixed seed gives every run the same texts, so a failure can be reproduced.
  std::mt19937 random(7);
  std::u32string alphabet;
  auto randomText = [&](std::size_t length) {
    std::u32string text;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    return text;
  };
  // Rounds alternate between the two alphabets, and each phrase has 1 to 4 characters.
  for (int round = 0; round < 4000; ++round) {
    alphabet = alphabets[round % 2];
    const std::u32string phrase = randomText(1 + random() % 4);
    // Half the texts are pieces of the phrase strung together, so that partial, repeated and
    // overlapping occurrences are common.
    std::u32string text;
    // Two rounds in every four draw a free text of 0 to 13 characters. The others string lone
    // random characters and suffixes of the phrase together until there are at least 12.
    if (round % 4 < 2) {
      text = randomText(random() % 14);
    } else {
      while (text.size() < 12) {
        text += random() % 3 == 0 ? randomText(1) : phrase.substr(random() % phrase.size());
      }
    }
    const bool fold = random() % 2 == 0;
    const bool wholeWord = random() % 2 == 0;
    const bool expected = ReferenceFind(text, phrase, fold, wholeWord);
    for (const Form form : kForms) {
      const std::string bytes = Body(form, text);
      std::u32string patternChars = phrase;
      // With folding on, the pattern is folded before the scanner gets it, while the text stays as
      // written.
      if (fold) {
        for (auto& ch : patternChars) ch = platform::FoldChar(ch);
      }
      const PhrasePattern pattern(std::vector<char32_t>(patternChars.begin(), patternChars.end()));
      // Pieces of 1 to 9 bytes split UTF-8 sequences and UTF-16 units across Feed calls.
      const std::size_t piece = 1 + random() % 9;
      PhraseScanner scanner(EncodingOf(form), pattern, fold, wholeWord);
      for (std::size_t at = 0; at < bytes.size(); at += piece) {
        scanner.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
      }
      ASSERT_EQ(scanner.Finish(), expected)
          << FormName(form) << ": \"" << Utf8(phrase) << "\" in \"" << Utf8(text) << "\" fold "
          << fold << " whole word " << wholeWord << " pieces of " << piece;
    }
  }
}

TEST(PhraseScanner, BrokenUtf8SequencesAreCharactersOfTheirOwn) {
  // A lead byte whose sequence breaks off, then an ASCII letter: each byte counts alone.
  const std::string text =
      "x\xD0"
      "a \xE2\x82"
      "b\xF0";
  // Each byte of a broken sequence becomes 0xDC00 plus its value (0xD0 gives 0xDCD0), and the
  // ASCII letter after it decodes normally.
  const auto chars = DecodeText(TextEncoding::kUtf8, text);
  const std::vector<char32_t> expected = {U'x', 0xDCD0, U'a', U' ', 0xDCE2, 0xDC82, U'b', 0xDCF0};
  EXPECT_EQ(chars, expected);
  // And an overlong or surrogate form is no character either.
  EXPECT_EQ(DecodeText(TextEncoding::kUtf8, "\xC0\xAF").size(), 2u);
  EXPECT_EQ(DecodeText(TextEncoding::kUtf8, "\xED\xA0\x80").size(), 3u);
  EXPECT_EQ(DecodeText(TextEncoding::kUtf8, "\xF0\x9F\x98\x80"), std::vector<char32_t>{0x1F600});
}

// Setting a phrase fills three stored forms of it, and here all three equal the given text.
TEST(ContentCriteria, PhraseVariantsOptionsAndCopies) {
  ContentCriteria criteria;
  criteria.SetPhrase("Файл");
  EXPECT_EQ(criteria.Variants().ansi, "Файл");
  EXPECT_EQ(criteria.Variants().wide, u"Файл");
  EXPECT_EQ(criteria.Variants().utf8, "Файл");
  criteria.SetOptions({ContentSearchOption::kWholeWord, ContentSearchOption::kNegate});
  // Whole word with negate gives bits 6, and bit 1 alone is case sensitive.
  EXPECT_EQ(criteria.Options().Bits(), 6);
  EXPECT_EQ(ContentSearchOptions::FromBits(1), kCase);
  EXPECT_TRUE(criteria.Options().Contains(ContentSearchOption::kNegate));
  EXPECT_FALSE(criteria.Options().Contains(ContentSearchOption::kCaseSensitive));

  ContentCriteria copy;
  copy = criteria;
  EXPECT_EQ(copy.Phrase(), "Файл");
  EXPECT_EQ(copy.Options(), criteria.Options());
  MemoryFileSystem fs;
  fs.files["/f"] = {"мой файл"};
  // The copy keeps both phrase and options. "Файл" is found in "мой файл" regardless of case, and
  // kNegate turns that into a rejection.
  EXPECT_FALSE(copy.Matches(fs, "/f"));  // found, negated

  // Clear empties the phrase, the options and the stored forms.
  copy.Clear();
  EXPECT_EQ(copy.Phrase(), "");
  EXPECT_TRUE(copy.Options().Empty());
  EXPECT_TRUE(copy.Variants().wide.empty());
}

// The same scan through the platform's own file system, on real files.
TEST(ContentCriteria, RealFiles) {
  test::ScratchFolder scratch;
  auto fs = platform::CreateNativeServices().fileSystem;
  // The padding leaves 5 bytes of the first block for the native "файл", whose letters take 2
  // bytes each, so the block ends inside "й".
  const std::string padding(kContentBlockSize - 5, ' ');
  struct Case {
    const char* name;
    std::string bytes;
    const char* phrase;
    ContentSearchOptions options;
    bool passes;
  };
  // The UTF-16 BE file keeps its mark on disk, and negating a found phrase rejects the file.
  const Case cases[] = {
      {"plain.txt", FileBytes(Form::Native, "мой ФАЙЛ"), "файл", kNone, true},
      {"marked.txt", FileBytes(Form::Utf16BE, "мой ФАЙЛ"), "файл", kWord, true},
      {"across.txt", padding + FileBytes(Form::Native, "файл"), "ФАЙЛ", kNone, true},
      {"across-negated.txt", padding + FileBytes(Form::Native, "файл"), "ФАЙЛ", kNegate, false},
  };
  for (const auto& c : cases) {
    const std::string path = scratch.MakeFile(c.name, c.bytes);
    ContentCriteria criteria;
    criteria.SetPhrase(c.phrase);
    criteria.SetOptions(c.options);
    EXPECT_EQ(criteria.Matches(*fs, path), c.passes) << c.name;
  }

  // Neither a missing file nor a folder can be read: rejected, also when negated.
  ContentCriteria negated;
  negated.SetPhrase("x");
  negated.SetOptions(kNegate);
  EXPECT_FALSE(negated.Matches(*fs, scratch / "missing.txt"));
  EXPECT_FALSE(negated.Matches(*fs, scratch.MakeFolder("folder")));
}

}  // namespace
}  // namespace ostrel::search
