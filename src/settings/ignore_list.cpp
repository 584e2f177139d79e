/*
 * Reads ignore.ini as raw text or as a list of lines, and writes a list back. ReadIgnoreList runs
 * the text from ReadIgnoreText through SplitLines. WriteIgnoreList ends each line with CR LF and
 * creates the parent folder before it replaces the file.
 */
#include "settings/ignore_list.h"

#include "platform/path.h"

namespace ostrel::settings {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  // The loop stops once begin reaches the end, so a final line end adds no empty line: "a\n" gives
  // just "a".
  while (begin < text.size()) {
    // Searching for either character lets a lone CR, a lone LF or CR LF each end a line.
    const std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(begin));
      break;
    }
    lines.emplace_back(text.substr(begin, end - begin));
    begin = end + 1;
    // CR followed by LF is one line end, so the LF is skipped too: "a\r\nb" gives "a" and "b", not
    // "a", "", "b".
    if (text[end] == '\r' && begin < text.size() && text[begin] == '\n') ++begin;
  }
  return lines;
}

std::optional<std::string> ReadIgnoreText(platform::FileSystem& fileSystem,
                                          const std::string& path) {
  std::string contents;
  if (!fileSystem.ReadWholeFile(path, contents)) return std::nullopt;
  return contents;
}

std::optional<std::vector<std::string>> ReadIgnoreList(platform::FileSystem& fileSystem,
                                                       const std::string& path) {
  const auto text = ReadIgnoreText(fileSystem, path);
  if (!text) return std::nullopt;
  return SplitLines(*text);
}

bool WriteIgnoreList(platform::FileSystem& fileSystem, const std::string& path,
                     const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  if (const std::string folder = platform::ParentPath(path); !folder.empty()) {
    fileSystem.CreateFolders(folder);
  }
  return fileSystem.ReplaceFile(path, text);
}

}  // namespace ostrel::settings
