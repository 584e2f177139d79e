// The INI reader and writer behind Config.ini, the per-user store and the language files.
// Input: the file's text, then (after NUL bytes) a section, a key and a value to write.
// Checks: every section and key the reader lists can be read back; a value never exceeds the
// length limit; saving and reading again gives the same values; a write of a plain value reads
// back exactly and leaves every other value as it was.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "fuzz_support.h"
#include "platform/code_page.h"
#include "platform/ini_document.h"

namespace {

using ostrel::platform::IniDocument;
using Values = std::map<std::pair<std::string, std::string>, std::string>;

std::size_t CountChars(std::string_view text) {
  std::size_t count = 0;
  std::size_t pos = 0;
  char32_t ch = 0;
  while (ostrel::platform::NextChar(text, pos, ch)) ++count;
  return count;
}

// Every value of the document under the names the reader lists, checking on the way that each
// listed name can be found again.
Values AllValues(const IniDocument& doc) {
  Values values;
  for (const std::string& section : doc.ReadSections()) {
    OSTREL_FUZZ_CHECK(doc.SectionExists(section), section);
    for (const std::string& key : doc.ReadSectionKeys(section)) {
      const auto value = doc.Find(section, key);
      OSTREL_FUZZ_CHECK(value.has_value(), section, key);
      OSTREL_FUZZ_CHECK(doc.ValueExists(section, key), section, key);
      OSTREL_FUZZ_CHECK(CountChars(*value) <= ostrel::platform::kMaxIniValueLength, *value);
      OSTREL_FUZZ_CHECK(doc.ReadString(section, key, "default") == *value, section, key);
      doc.ReadInteger(section, key, 7);
      doc.ReadBool(section, key, true);
      values.emplace(std::make_pair(section, key), *value);
    }
  }
  return values;
}

bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

bool HasControl(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < ' ') return true;
  }
  return false;
}

// A name or value that the rules read back unchanged after a write: no line breaks or other
// control characters, no blanks at either end, no enclosing quotes, within the length limit.
bool IsPlain(std::string_view text) {
  if (text.empty() || HasControl(text)) return false;
  if (IsBlankOrControl(text.front()) || IsBlankOrControl(text.back())) return false;
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
      text.back() == text.front()) {
    return false;
  }
  return CountChars(text) <= ostrel::platform::kMaxIniValueLength;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto pieces = ostrel::fuzz::CutAtNul(data, size, 4);
  const std::string_view text = pieces[0];
  const std::string_view section = pieces[1];
  const std::string_view key = pieces[2];
  const std::string_view value = pieces[3];

  IniDocument doc(text);
  const Values before = AllValues(doc);

  // Saving and reading again changes no value.
  IniDocument reread(doc.Text());
  OSTREL_FUZZ_CHECK(AllValues(reread) == before, text);
  // (The text itself may lose a stray carriage return at the end of a line on the way; the
  // values never change.)

  ostrel::platform::ParseIniInteger(value);
  doc.ReadString(section, key, value);

  doc.Write(section, key, value);
  const std::string saved = doc.Text();
  IniDocument after(saved);
  // A write never adds lines of its own beyond the key and, for a new section, its header and
  // one blank line.
  const auto lines = [](std::string_view t) {
    std::size_t n = 0;
    for (const char c : t) n += c == '\n';
    return n;
  };
  OSTREL_FUZZ_CHECK(lines(saved) <= lines(IniDocument(text).Text()) + 3, text, saved);

  const bool plainNames = IsPlain(section) && section.find(']') == std::string_view::npos &&
                          IsPlain(key) && key.find('=') == std::string_view::npos &&
                          key.front() != ';' && key.front() != '[';
  if (!plainNames) return 0;
  if (value.empty() || IsPlain(value)) {
    const auto written = after.Find(section, key);
    OSTREL_FUZZ_CHECK(written.has_value(), saved, key);
    OSTREL_FUZZ_CHECK(*written == value, saved, *written);
  }
  // Every other value stays as it was.
  const Values now = AllValues(after);
  for (const auto& [names, old] : before) {
    const auto found = after.Find(names.first, names.second);
    OSTREL_FUZZ_CHECK(found.has_value(), names.first, names.second);
    const bool same =
        IniDocument("[" + names.first + "]\n" + names.second + "=x").ValueExists(section, key);
    if (!same) OSTREL_FUZZ_CHECK(*found == old, saved, names.second);
  }
  (void)now;
  return 0;
}
