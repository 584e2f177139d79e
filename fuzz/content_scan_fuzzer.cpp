// The content scan over file bytes in every encoding, against a plain in-memory search with the
// same options. Input: one byte of settings, the phrase, a NUL byte, the file's text.
//   settings bits 0-1: the encoding (native, UTF-8 with mark, UTF-16 LE, UTF-16 BE)
//            bit 2: case sensitive   bit 3: whole word   bit 4: negate
//            bit 5: put the text across the boundary of two read blocks
//            bits 6-7: how the text is fed (1, 3 or 7 bytes at a time, or whole)
// Checks: the decoder reads the bytes as the rules say (each byte outside a valid UTF-8
// sequence a character of its own; surrogate pairs joined, lone ones kept); the streaming
// scanner finds the phrase exactly when the plain search does, however the text is cut into
// blocks; the file scan (byte-order mark, blocks, short reads) agrees too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "search/content_criteria.h"
#include "search/content_scan.h"

namespace {

using ostrel::search::TextEncoding;

// UTF-8 as the rules read it, written out plainly.
std::vector<char32_t> ReferenceUtf8(std::string_view text) {
  std::vector<char32_t> chars;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      chars.push_back(lead);
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead == 0xE0) {
      length = 3, low = 0xA0;
    } else if (lead >= 0xE1 && lead <= 0xEC) {
      length = 3;
    } else if (lead == 0xED) {
      length = 3, high = 0x9F;
    } else if (lead >= 0xEE && lead <= 0xEF) {
      length = 3;
    } else if (lead == 0xF0) {
      length = 4, low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
      length = 4;
    } else if (lead == 0xF4) {
      length = 4, high = 0x8F;
    }
    std::size_t fitting = 1;
    while (length != 0 && fitting < length && i + fitting < text.size()) {
      const auto byte = static_cast<unsigned char>(text[i + fitting]);
      const bool fits = fitting == 1 ? byte >= low && byte <= high : (byte & 0xC0) == 0x80;
      if (!fits) break;
      ++fitting;
    }
    if (length != 0 && fitting == length) {
      char32_t ch = lead & (0x7F >> length);
      for (std::size_t k = 1; k < length; ++k) ch = (ch << 6) | (text[i + k] & 0x3F);
      chars.push_back(ch);
      i += length;
      continue;
    }
    for (std::size_t k = 0; k < fitting; ++k) {
      chars.push_back(0xDC00 + static_cast<unsigned char>(text[i + k]));
    }
    i += fitting;
  }
  return chars;
}

std::vector<char32_t> ReferenceUtf16(std::string_view bytes, bool bigEndian) {
  std::vector<char16_t> units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
  }
  std::vector<char32_t> chars;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      chars.push_back(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      chars.push_back(u);
    }
  }
  return chars;
}

std::vector<char32_t> ReferenceDecode(TextEncoding encoding, std::string_view bytes) {
  switch (encoding) {
    case TextEncoding::kNative:
    case TextEncoding::kUtf8:
      return ReferenceUtf8(bytes);
    case TextEncoding::kUtf16LE:
      return ReferenceUtf16(bytes, false);
    case TextEncoding::kUtf16BE:
      return ReferenceUtf16(bytes, true);
  }
  return {};
}

// Every position, every option, no cleverness.
bool PlainSearch(const std::vector<char32_t>& text, const std::vector<char32_t>& phrase,
                 bool caseSensitive, bool wholeWord) {
  auto fold = [&](char32_t ch) { return caseSensitive ? ch : ostrel::search::FoldForScan(ch); };
  if (phrase.empty()) return true;
  if (phrase.size() > text.size()) return false;
  for (std::size_t start = 0; start + phrase.size() <= text.size(); ++start) {
    bool same = true;
    for (std::size_t k = 0; k < phrase.size() && same; ++k) {
      same = fold(text[start + k]) == phrase[k];
    }
    if (!same) continue;
    if (!wholeWord) return true;
    const std::size_t end = start + phrase.size();
    const bool before = start == 0 || ostrel::search::IsWordDelimiter(text[start - 1]);
    const bool after = end == text.size() || ostrel::search::IsWordDelimiter(text[end]);
    if (before && after) return true;
  }
  return false;
}

std::string Encoded(TextEncoding encoding, char16_t unit) {
  if (encoding == TextEncoding::kUtf16LE) {
    return {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  }
  if (encoding == TextEncoding::kUtf16BE) {
    return {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
  }
  return std::string(1, static_cast<char>(unit));
}

std::string_view Mark(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kNative:
      return "";
    case TextEncoding::kUtf8:
      return "\xEF\xBB\xBF";
    case TextEncoding::kUtf16LE:
      return "\xFF\xFE";
    case TextEncoding::kUtf16BE:
      return "\xFE\xFF";
  }
  return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 16384) return 0;
  const std::uint8_t settings = data[0];
  const auto pieces = ostrel::fuzz::CutAtNul(data + 1, size - 1, 2);
  const std::string_view phrase = pieces[0];
  std::string text(pieces[1]);
  const auto encoding = static_cast<TextEncoding>(settings & 3);
  const bool caseSensitive = (settings & 4) != 0;
  const bool wholeWord = (settings & 8) != 0;
  const bool negate = (settings & 16) != 0;
  const bool acrossBlocks = (settings & 32) != 0;
  static constexpr std::size_t kChunks[] = {1, 3, 7, 1 << 20};
  const std::size_t chunk = kChunks[settings >> 6];

  // The decoder.
  const std::vector<char32_t> chars = ReferenceDecode(encoding, text);
  OSTREL_FUZZ_CHECK(ostrel::search::DecodeText(encoding, text) == chars, text);

  // Across blocks, the file holds blanks up to half the text before the end of its first
  // block. Everything else needs only as many of them as the phrase is long (blanks are
  // delimiters, so a shorter run of them changes no occurrence), which keeps the run fast.
  std::size_t blankUnits = 0;
  if (acrossBlocks) {
    const std::size_t mark = Mark(encoding).size();
    const std::size_t unitSize = Encoded(encoding, u' ').size();
    blankUnits = (ostrel::search::kContentBlockSize - mark - text.size() / 2) / unitSize;
  }
  auto blanks = [&](std::size_t count) {
    std::string run;
    for (std::size_t i = 0; i < count; ++i) run += Encoded(encoding, u' ');
    return run;
  };

  // The phrase as the criteria compile it.
  ostrel::search::ContentCriteria criteria;
  criteria.SetPhrase(phrase);
  const auto compiled = ostrel::search::CompiledPhrase::Build(criteria.Variants());
  const ostrel::search::PhrasePattern& pattern = compiled.For(encoding, caseSensitive);
  if (encoding == TextEncoding::kNative || encoding == TextEncoding::kUtf8) {
    std::vector<char32_t> expected = ReferenceUtf8(phrase);
    if (!caseSensitive) {
      for (char32_t& ch : expected) ch = ostrel::search::FoldForScan(ch);
    }
    OSTREL_FUZZ_CHECK(pattern.Units() == expected, phrase);
  }
  if (pattern.Length() == 0 || pattern.Length() > 256) return 0;

  const std::size_t fewBlanks = std::min(blankUnits, pattern.Length() + 1);
  text = blanks(fewBlanks) + text;
  std::vector<char32_t> plainChars(fewBlanks, U' ');
  plainChars.insert(plainChars.end(), chars.begin(), chars.end());
  const bool expected = PlainSearch(plainChars, pattern.Units(), caseSensitive, wholeWord);

  // The streaming scanner, fed in pieces.
  ostrel::search::PhraseScanner scanner(encoding, pattern, !caseSensitive, wholeWord);
  bool found = false;
  for (std::size_t pos = 0; pos < text.size() && !found; pos += chunk) {
    found = scanner.Feed(text.data() + pos, std::min(chunk, text.size() - pos));
  }
  if (!found) found = scanner.Finish();
  OSTREL_FUZZ_CHECK(found == expected, phrase, text);

  // The file scan: the mark picks the encoding, the text is read in blocks.
  const std::string file = std::string(Mark(encoding)) + blanks(blankUnits - fewBlanks) + text;
  if (encoding == TextEncoding::kNative &&
      (file.rfind("\xFF\xFE", 0) == 0 || file.rfind("\xFE\xFF", 0) == 0 ||
       file.rfind("\xEF\xBB\xBF", 0) == 0)) {
    return 0;  // native text that begins like a mark is read in that encoding instead
  }
  ostrel::fuzz::MemoryFileSystem fs;
  fs.files["/f"] = file;
  fs.readChunk = chunk == 1 ? 4093 : chunk;
  ostrel::search::ContentSearchOptions options;
  if (caseSensitive) options.Include(ostrel::search::ContentSearchOption::kCaseSensitive);
  if (wholeWord) options.Include(ostrel::search::ContentSearchOption::kWholeWord);
  if (negate) options.Include(ostrel::search::ContentSearchOption::kNegate);
  const auto result = ostrel::search::FindPhraseInFile(fs, "/f", compiled, options);
  OSTREL_FUZZ_CHECK(result.has_value());
  OSTREL_FUZZ_CHECK(*result == (expected != negate), phrase, text);
  criteria.SetOptions(options);
  if (!acrossBlocks) {
    OSTREL_FUZZ_CHECK(criteria.Matches(fs, "/f") == (expected != negate), phrase, text);
  }
  OSTREL_FUZZ_CHECK(!criteria.Matches(fs, "/missing"), phrase);
  return 0;
}
