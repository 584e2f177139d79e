/*
 * Implements the content criteria. SetPhrase turns the phrase into its native, UTF-8 and UTF-16
 * forms and compiles each into a plain and a folded pattern, once per phrase. Matches then runs
 * FindPhraseInFile on each file. That function reads the first block, picks the encoding from the
 * byte-order mark, selects the pattern for that encoding and case setting, and feeds blocks to a
 * PhraseScanner until the phrase is found or the file ends. The scanner points into compiled_, so
 * the patterns must stay unchanged while a scan runs.
 */
#include "search/content_criteria.h"

#include <memory>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_system.h"

namespace ostrel::search {
namespace {

// Uses the same fold the scanner applies to each text character, so a folded pattern lines up with
// folded text.
std::vector<char32_t> Folded(std::vector<char32_t> chars) {
  for (auto& ch : chars) ch = FoldForScan(ch);
  return chars;
}

#ifdef _WIN32
// Encodes one code point as UTF-8. For example, U+00E9 becomes 0xC0|3 = 0xC3, then 0x80|0x29 =
// 0xA9.
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}
#endif

StringVariants BuildVariants(std::string_view phrase) {
  StringVariants variants;
  variants.ansi = phrase;
  variants.wide = platform::NativeToUtf16(phrase);
#ifdef _WIN32
  // On Windows the native text is the code page, so the UTF-8 form is rebuilt from the UTF-16
  // conversion.
  for (const char32_t ch : DecodeUtf16(variants.wide)) AppendUtf8(variants.utf8, ch);
#else
  // The native text is UTF-8 already; taking it as it stands keeps bytes that are not valid
  // UTF-8 comparable with the same bytes in a file.
  variants.utf8 = variants.ansi;
#endif
  return variants;
}

// Reads until `buffer` is full or the file ends; the count read, or -1 on a failure.
std::ptrdiff_t ReadBlock(platform::FileReader& reader, char* buffer, std::size_t capacity) {
  std::size_t total = 0;
  while (total < capacity) {
    // Read may return fewer bytes than asked for, so the loop keeps going until the buffer is
    // full. This makes a short total mean end of file, which the scan loop relies on.
    const std::ptrdiff_t count = reader.Read(buffer + total, capacity - total);
    if (count < 0) return -1;
    if (count == 0) break;
    total += static_cast<std::size_t>(count);
  }
  return static_cast<std::ptrdiff_t>(total);
}

}  // namespace

CompiledPhrase CompiledPhrase::Build(const StringVariants& variants) {
  CompiledPhrase compiled;
  auto native = DecodeText(TextEncoding::kNative, variants.ansi);
  auto utf8 = DecodeText(TextEncoding::kUtf8, variants.utf8);
  auto wide = DecodeUtf16(variants.wide);
  // Folded receives a copy of native before native is moved into the plain pattern, so this order
  // must be kept.
  compiled.nativeFolded = PhrasePattern(Folded(native));
  compiled.nativePlain = PhrasePattern(std::move(native));
  compiled.utf8Folded = PhrasePattern(Folded(utf8));
  compiled.utf8Plain = PhrasePattern(std::move(utf8));
  compiled.wideFolded = PhrasePattern(Folded(wide));
  compiled.widePlain = PhrasePattern(std::move(wide));
  return compiled;
}

const PhrasePattern& CompiledPhrase::For(TextEncoding encoding, bool caseSensitive) const {
  switch (encoding) {
    case TextEncoding::kNative:
      return caseSensitive ? nativePlain : nativeFolded;
    case TextEncoding::kUtf8:
      return caseSensitive ? utf8Plain : utf8Folded;
    // Both UTF-16 byte orders decode to the same code points, so they share the wide patterns.
    case TextEncoding::kUtf16LE:
    case TextEncoding::kUtf16BE:
      break;
  }
  return caseSensitive ? widePlain : wideFolded;
}

void ContentCriteria::SetPhrase(std::string_view value) {
  // An unchanged phrase skips the rebuild of variants and patterns.
  if (phrase_ == value) return;
  phrase_ = value;
  variants_ = BuildVariants(phrase_);
  compiled_ = CompiledPhrase::Build(variants_);
}

bool ContentCriteria::Matches(platform::FileSystem& fs, const std::string& fileName) const {
  if (phrase_.empty()) return true;
  // An unopenable or unreadable file gives nullopt, which becomes false here even with kNegate.
  return FindPhraseInFile(fs, fileName, compiled_, options_).value_or(false);
}

void ContentCriteria::Clear() {
  // Going through SetPhrase also rebuilds the variants and patterns for the empty phrase.
  SetPhrase({});
  options_ = {};
}

std::optional<bool> FindPhraseInFile(platform::FileSystem& fs, const std::string& fileName,
                                     const CompiledPhrase& phrase, ContentSearchOptions options) {
  const std::unique_ptr<platform::FileReader> reader = fs.OpenRead(fileName);
  if (!reader) return std::nullopt;

  std::vector<char> block(kContentBlockSize);
  std::ptrdiff_t count = ReadBlock(*reader, block.data(), block.size());
  if (count < 0) return std::nullopt;

  // The byte-order mark decides the encoding; without one the text is the platform's own.
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
  TextEncoding encoding = TextEncoding::kNative;
  std::size_t textStart = 0;
  // A file with fewer than two bytes cannot carry a mark and is read as native text.
  if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    encoding = TextEncoding::kUtf16LE;
    textStart = 2;
  } else if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    encoding = TextEncoding::kUtf16BE;
    textStart = 2;
  } else if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    encoding = TextEncoding::kUtf8;
    textStart = 3;
  }

  const bool caseSensitive = options.Contains(ContentSearchOption::kCaseSensitive);
  PhraseScanner scanner(encoding, phrase.For(encoding, caseSensitive), !caseSensitive,
                        options.Contains(ContentSearchOption::kWholeWord));
  // The mark is skipped only in the first block; later blocks are fed whole.
  bool found = scanner.Feed(block.data() + textStart, static_cast<std::size_t>(count) - textStart);
  // A short block is the end of the file.
  while (!found && static_cast<std::size_t>(count) == block.size()) {
    count = ReadBlock(*reader, block.data(), block.size());
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    found = scanner.Feed(block.data(), static_cast<std::size_t>(count));
  }
  // Finish flushes a partial last character and settles a whole-word occurrence still waiting for
  // its following character.
  if (!found) found = scanner.Finish();
  // Exclusive or with kNegate: found true with kNegate set gives false, and not found with kNegate
  // set gives true.
  return found != options.Contains(ContentSearchOption::kNegate);
}

}  // namespace ostrel::search
