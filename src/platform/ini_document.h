// The text of one INI file, parsed once and edited line by line.
//
// Reading rules (the same on every platform, so files move between builds unchanged):
// - "[name]" opens a section; a header without its closing bracket names the rest of its line.
// - "key=value" gives a value; section and key names compare without regard to case, blanks
//   around names and values are dropped and one pair of enclosing quotes ("..." or '...') is
//   removed from a value. The first occurrence of a key wins.
// - A line without "=" and a line beginning with ";" carry no value; lines before the first
//   section belong to none. CR LF and LF line ends and a leading UTF-8 byte order mark are read.
// - At most kMaxValueLength characters of a value are returned.
// Writing edits the text in place: an existing key keeps its line, a new key follows the last
// key of its section, a new section goes at the end; every other line stays byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ostrel::platform {

// The longest value, in characters, that a read returns.
inline constexpr std::size_t kMaxIniValueLength = 2047;

// The integer rules of the settings files: decimal, or hexadecimal after "$" or, for a text of
// at least three characters, after "0x" / "0X"; an optional sign in front. Hexadecimal texts up
// to FFFFFFFF wrap into the 32-bit range. Anything else, empty text included, gives nullopt.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

class IniDocument {
 public:
  IniDocument() = default;
  // Parses `text`, the whole contents of a file.
  explicit IniDocument(std::string_view text);

  // The value of `key` in `section` (rules above), or nullopt when the section or key is
  // missing. A key present with an empty value gives "".
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const;
  // An integer other than 0 means true; a missing or unconvertible value gives the default.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // Section names in file order, each once (the spelling of its first header).
  std::vector<std::string> ReadSections() const;
  // Key names of a section in file order, each once (the spelling of its first line).
  std::vector<std::string> ReadSectionKeys(std::string_view section) const;

  // Sets `key` in `section`, adding the key or the section when missing. Line breaks inside
  // the names or the value become blanks, so a write can never add lines of its own.
  void Write(std::string_view section, std::string_view key, std::string_view value);

  // The whole text as it would be saved.
  std::string Text() const;

 private:
  enum class LineKind { kOther, kSection, kKey };
  struct Line {
    explicit Line(std::string text = {}) : raw(std::move(text)) {}
    std::string raw;  // without its line end
    LineKind kind = LineKind::kOther;
    std::string foldedName;  // section or key name, trimmed and folded
  };
  struct Section {
    std::size_t headerLine = 0;
    std::size_t lastKeyLine = 0;                        // the header when the section holds no key
    std::unordered_map<std::string, std::size_t> keys;  // folded key -> first line
  };

  void Reindex();
  const Line* FindLine(std::string_view section, std::string_view key) const;

  bool byteOrderMark_ = false;
  std::string lineEnd_;
  std::vector<Line> lines_;
  std::vector<Section> sections_;                                             // in file order
  std::unordered_map<std::string, std::vector<std::size_t>> sectionsByName_;  // into sections_
};

}  // namespace ostrel::platform
