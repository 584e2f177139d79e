// ignore.ini, the exclusion list of Full clear and the empty-folder search, and the filter masks
// made from it. Input: the file's bytes, then (after a NUL byte) a folder and (after another) a
// name to test against the filters.
// Checks: lines never hold a line break and survive a write and a read unchanged; every mask
// is non-empty and ends with "*"; a plain folder path of the file keeps every entry below it
// out of the scan, at any depth.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "search/file_criteria.h"
#include "settings/ignore_list.h"
#include "tools/full_clear_search.h"

namespace {

constexpr const char* kIgnoreIni = "/program/ignore.ini";

bool IsBlankOrControl(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && IsBlankOrControl(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlankOrControl(line.back())) line.remove_suffix(1);
  return line;
}

// An absolute folder path as the settings window writes it: no wildcards, no filter prefix.
bool IsPlainFolder(std::string_view line) {
  return line.size() > 1 && line.front() == '/' && line.find_first_of("*?") == line.npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto pieces = ostrel::fuzz::CutAtNul(data, size, 3);
  const std::string_view text = pieces[2];
  const std::string_view folder = pieces[0];
  const std::string_view name = pieces[1];

  ostrel::fuzz::MemoryFileSystem fs;
  fs.files[kIgnoreIni] = std::string(text);

  const auto lines = ostrel::settings::ReadIgnoreList(fs, kIgnoreIni);
  OSTREL_FUZZ_CHECK(lines.has_value());
  for (const std::string& line : *lines) {
    OSTREL_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, line);
  }
  OSTREL_FUZZ_CHECK(ostrel::settings::SplitLines(text) == *lines);

  // What the settings window writes reads back as it was written.
  OSTREL_FUZZ_CHECK(ostrel::settings::WriteIgnoreList(fs, kIgnoreIni, *lines));
  OSTREL_FUZZ_CHECK(ostrel::settings::ReadIgnoreList(fs, kIgnoreIni) == lines);

  const auto masks = ostrel::tools::LoadIgnoreMasks(fs, kIgnoreIni);
  OSTREL_FUZZ_CHECK(masks == ostrel::tools::IgnoreMasksFromLines(*lines));
  // The scan's filters: the user's masks, then the built-in ones, which always apply.
  std::vector<std::string> filters = masks;
  for (std::string& filter : ostrel::tools::BuiltInExclusionFilters()) {
    filters.push_back(std::move(filter));
  }
  OSTREL_FUZZ_CHECK(filters == ostrel::tools::FullClearFilters(fs, kIgnoreIni));
  for (const std::string& mask : masks) {
    OSTREL_FUZZ_CHECK(!mask.empty() && mask.back() == '*', mask);
    OSTREL_FUZZ_CHECK(!IsBlankOrControl(mask.front()), mask);
  }

  ostrel::search::FileCriteria criteria;
  criteria.SetFilters(masks);
  criteria.Matches(folder, name);

  // A folder the user listed keeps everything below it out, whatever the other lines say,
  // as long as no line before it admits (">") what lies below.
  bool admitted = false;
  for (const std::string& line : *lines) {
    const std::string_view path = Trimmed(line);
    if (!path.empty() && path.front() == '>') admitted = true;
    if (admitted || !IsPlainFolder(path)) continue;
    std::string below(path);
    if (below.back() != '/') below += '/';
    OSTREL_FUZZ_CHECK(!criteria.Matches(below, "file.tmp"), line);
    OSTREL_FUZZ_CHECK(!criteria.Matches(below, "noext"), line);
    OSTREL_FUZZ_CHECK(!criteria.Matches(below + "sub/deeper/", "x.log"), line);
    if (!name.empty() && name.find('/') == std::string_view::npos) {
      OSTREL_FUZZ_CHECK(!criteria.Matches(below, name), line, name);
    }
  }
  return 0;
}
