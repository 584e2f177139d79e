/*
 * Splits a file's text into lines, keeps each line's raw text and rebuilds an index of sections
 * and keys over those lines after parsing and after every edit. Reads go through FindLine: it
 * folds the requested names, visits every section of that name in file order and returns the first
 * line holding the key. Find then trims, unquotes and shortens the value. Writes change or insert
 * raw lines, so untouched lines keep their bytes, and then call Reindex because line numbers may
 * have shifted. Text joins the lines again with the line end seen in the file, or the platform's
 * own.
 */
#include "platform/ini_document.h"

#include <limits>

#include "platform/code_page.h"

namespace ostrel::platform {
namespace {

#ifdef _WIN32
// Used only when the text had no line break to copy its line end from.
constexpr std::string_view kNativeLineEnd = "\r\n";
#else
constexpr std::string_view kNativeLineEnd = "\n";
#endif
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Names compare without regard to case, character by character as the platform folds them.
std::string Fold(std::string_view name) {
  const std::string_view trimmed = Trim(name);
  // The first capital or byte at 0x80 or above hands the whole trimmed name to LowerCase; a name
  // of lowercase ASCII is copied as it is.
  for (char c : trimmed) {
    // The common case, ASCII names without capitals, needs no conversion.
    if (static_cast<unsigned char>(c) >= 0x80 || (c >= 'A' && c <= 'Z')) return LowerCase(trimmed);
  }
  return std::string(trimmed);
}

// Only a matching pair is removed: "x" in double quotes and 'x' both give x, while a mixed pair or
// a single quote character is kept.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  return value;
}

// The first `maxChars` characters of UTF-8 text; a byte outside a valid sequence counts as one
// (as NextChar reads it: a stray continuation byte is a character too).
std::string_view LimitChars(std::string_view text, std::size_t maxChars) {
  if (text.size() <= maxChars) return text;  // no text has more characters than bytes
  std::size_t chars = 0;
  std::size_t pos = 0;
  char32_t ch = 0;
  while (chars < maxChars && NextChar(text, pos, ch)) ++chars;
  return text.substr(0, pos);
}

// Each CR and each LF becomes one blank, so the text keeps its length and "a\r\nb" becomes "a  b".
std::string WithoutLineBreaks(std::string_view text) {
  std::string clean(text);
  for (char& c : clean) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return clean;
}

// The limit is checked after every digit, so value never exceeds limit * base + 15 and cannot
// overflow 64 bits. Base 16 with limit FFFFFFFF accepts "80000000" and rejects "100000000" at its
// ninth digit. Signs, blanks and prefixes are rejected here.
std::optional<std::uint64_t> ParseDigits(std::string_view digits, unsigned base,
                                         std::uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    if (value > limit) return std::nullopt;
  }
  return value;
}

}  // namespace

// Blanks are not trimmed, so " 5" gives nullopt; ReadInteger passes text that Find has already
// trimmed.
std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  bool negative = false;
  std::string_view body = text;
  if (body.front() == '-' || body.front() == '+') {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  std::optional<std::uint64_t> magnitude;
  bool hex = false;
  if (!body.empty() && body.front() == '$') {
    hex = true;
    magnitude = ParseDigits(body.substr(1), 16, 0xFFFFFFFFull);
  } else if (text.size() >= 3 && body.size() >= 2 && body[0] == '0' &&
             (body[1] == 'x' || body[1] == 'X')) {
    // The size test counts the sign too: "0x" alone is parsed as decimal and fails at the 'x',
    // while "-0x" reaches here and fails on its empty digits.
    hex = true;
    magnitude = ParseDigits(body.substr(2), 16, 0xFFFFFFFFull);
  } else {
    // The decimal limit is 2^31 rather than INT32_MAX so that "-2147483648" parses; the positive
    // case is checked below.
    magnitude = ParseDigits(body, 10, std::uint64_t{1} << 31);
  }
  if (!magnitude) return std::nullopt;
  if (hex) {
    // A hexadecimal text names the 32 bits themselves: $FFFFFFFF is -1.
    auto bits = static_cast<std::uint32_t>(*magnitude);
    // The negation happens on unsigned bits, so "-$1" gives FFFFFFFF, that is -1, and "-$FFFFFFFF"
    // gives 1.
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
  }
  // The magnitude is at most 2^31 here, so the negated 64-bit value always fits; "-2147483648"
  // yields INT32_MIN.
  if (negative) return static_cast<std::int32_t>(-static_cast<std::int64_t>(*magnitude));
  if (*magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*magnitude);
}

IniDocument::IniDocument(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    byteOrderMark_ = true;
    text.remove_prefix(kByteOrderMark.size());
  }
  // Only the first break decides the line end that is written back, so a file whose first line
  // ends in CR LF is saved with CR LF throughout.
  const std::size_t firstBreak = text.find('\n');
  if (firstBreak != std::string_view::npos) {
    lineEnd_ = firstBreak > 0 && text[firstBreak - 1] == '\r' ? "\r\n" : "\n";
  }
  std::size_t begin = 0;
  // A final line end starts no further line, so "a\nb\n" gives two lines and Text writes it back
  // byte for byte; an empty text gives no lines.
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(begin, end - begin);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    lines_.push_back(Line(std::string(raw)));
    begin = end + 1;
  }
  Reindex();
}

// Rebuilds every index from the raw lines alone. Any edit to lines_ must be followed by a call
// here before the next lookup, or the line numbers held in sections_ point at the wrong lines.
void IniDocument::Reindex() {
  sections_.clear();
  sectionsByName_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    Line& line = lines_[i];
    const std::string_view content = Trim(line.raw);
    line.kind = LineKind::kOther;
    line.foldedName.clear();
    if (content.empty() || content.front() == ';') continue;
    if (content.front() == '[') {
      std::string_view name = content.substr(1);
      const std::size_t close = name.find(']');
      // "[abc" names "abc", and text after ']' is ignored, so "[a] x" names "a".
      if (close != std::string_view::npos) name = name.substr(0, close);
      line.kind = LineKind::kSection;
      line.foldedName = Fold(name);
      // A repeated header adds another Section under the same folded name; lookups visit them in
      // this order.
      sectionsByName_[line.foldedName].push_back(sections_.size());
      sections_.push_back(Section{i, i, {}});
      continue;
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) continue;
    line.kind = LineKind::kKey;
    line.foldedName = Fold(content.substr(0, equals));
    // Such keys are still marked kKey with a folded name, but no section lists them, so no read or
    // write reaches them.
    if (sections_.empty()) continue;  // before the first section: belongs to none
    Section& section = sections_.back();
    section.lastKeyLine = i;
    // emplace leaves an existing entry alone, which keeps the first line of a key repeated within
    // one section.
    section.keys.emplace(line.foldedName, i);
  }
}

const IniDocument::Line* IniDocument::FindLine(std::string_view section,
                                               std::string_view key) const {
  const auto found = sectionsByName_.find(Fold(section));
  if (found == sectionsByName_.end()) return nullptr;
  const std::string foldedKey = Fold(key);
  // A section written twice is read as one: the first occurrence of the key wins.
  for (std::size_t index : found->second) {
    const auto& keys = sections_[index].keys;
    const auto line = keys.find(foldedKey);
    if (line != keys.end()) return &lines_[line->second];
  }
  return nullptr;
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const {
  const Line* line = FindLine(section, key);
  if (line == nullptr) return std::nullopt;
  const std::string_view raw = line->raw;
  // Everything after the first '=' is the value, so "a=b=c" gives "b=c". find cannot miss, because
  // only lines containing '=' are indexed as keys.
  const std::string_view value = Unquote(Trim(raw.substr(raw.find('=') + 1)));
  return std::string(LimitChars(value, kMaxIniValueLength));
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
  if (auto value = Find(section, key)) return std::move(*value);
  // The default is cut to the same length as a value read from the file.
  return std::string(LimitChars(defaultValue, kMaxIniValueLength));
}

std::int32_t IniDocument::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t defaultValue) const {
  const auto value = Find(section, key);
  if (!value) return defaultValue;
  return ParseIniInteger(*value).value_or(defaultValue);
}

bool IniDocument::ReadBool(std::string_view section, std::string_view key,
                           bool defaultValue) const {
  // ReadInteger falls back to 1 or 0, so a missing or unparsable value returns defaultValue
  // itself, and "$10" gives true.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniDocument::SectionExists(std::string_view section) const {
  return sectionsByName_.count(Fold(section)) != 0;
}

bool IniDocument::ValueExists(std::string_view section, std::string_view key) const {
  return FindLine(section, key) != nullptr;
}

std::vector<std::string> IniDocument::ReadSections() const {
  std::vector<std::string> names;
  for (std::size_t index = 0; index < sections_.size(); ++index) {
    const Line& header = lines_[sections_[index].headerLine];
    // Only a name's first Section entry reports it, so "[A]" followed later by "[a]" lists "A"
    // once.
    if (sectionsByName_.at(header.foldedName).front() != index) continue;  // a repeated header
    std::string_view name = Trim(header.raw).substr(1);
    // The name is trimmed inside the brackets, the same way Fold trims it, so "[ A ]" lists "A".
    name = Trim(name.substr(0, name.find(']')));
    names.emplace_back(name);
  }
  return names;
}

std::vector<std::string> IniDocument::ReadSectionKeys(std::string_view section) const {
  std::vector<std::string> names;
  const auto found = sectionsByName_.find(Fold(section));
  if (found == sectionsByName_.end()) return names;
  std::unordered_map<std::string, bool> seen;
  for (std::size_t index : found->second) {
    const Section& s = sections_[index];
    // The lines from the header to the last key are scanned instead of the keys map, which keeps
    // file order; seen drops names repeated within a section or across repeated headers.
    for (std::size_t i = s.headerLine + 1; i <= s.lastKeyLine && i < lines_.size(); ++i) {
      const Line& line = lines_[i];
      if (line.kind != LineKind::kKey || !seen.emplace(line.foldedName, true).second) continue;
      const std::string_view content = Trim(line.raw);
      names.emplace_back(Trim(content.substr(0, content.find('='))));
    }
  }
  return names;
}

void IniDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
  const std::string cleanSection = WithoutLineBreaks(section);
  const std::string cleanKey = WithoutLineBreaks(key);
  const std::string cleanValue = WithoutLineBreaks(value);

  const auto found = sectionsByName_.find(Fold(cleanSection));
  if (found != sectionsByName_.end()) {
    const std::string foldedKey = Fold(cleanKey);
    for (std::size_t index : found->second) {
      const auto line = sections_[index].keys.find(foldedKey);
      if (line == sections_[index].keys.end()) continue;
      // Replaced in place; the key keeps the spelling it has in the file.
      std::string& raw = lines_[line->second].raw;
      const std::string_view content = Trim(raw);
      // Only the key's spelling survives: blanks around it and the old value are dropped, and the
      // new value follows '=' directly, unquoted.
      raw = std::string(Trim(content.substr(0, content.find('=')))) + "=" + cleanValue;
      Reindex();
      return;
    }
    // A missing key goes after the last key under the first header with that name, before any
    // blank or comment lines that follow it; in a section with no keys it goes right after the
    // header.
    const std::size_t after = sections_[found->second.front()].lastKeyLine + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after),
                  Line(cleanKey + "=" + cleanValue));
    Reindex();
    return;
  }
  // A blank line separates the new section from earlier text, unless the document is empty or
  // already ends in a blank line.
  if (!lines_.empty() && !Trim(lines_.back().raw).empty()) lines_.push_back(Line());
  lines_.push_back(Line("[" + cleanSection + "]"));
  lines_.push_back(Line(cleanKey + "=" + cleanValue));
  Reindex();
}

std::string IniDocument::Text() const {
  // Every line, the last included, is followed by a line end.
  const std::string_view lineEnd = lineEnd_.empty() ? kNativeLineEnd : lineEnd_;
  std::string text;
  if (byteOrderMark_) text += kByteOrderMark;
  for (const Line& line : lines_) {
    text += line.raw;
    text += lineEnd;
  }
  return text;
}

}  // namespace ostrel::platform
