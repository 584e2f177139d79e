#include "cli/progress_line.h"

#include <vector>

#include "fsutil/size_format.h"
#include "platform/terminal.h"
#include "platform/utf8.h"

namespace ostrel::cli {
namespace {

constexpr auto kInterval = std::chrono::milliseconds(100);
// Carriage return and "erase the line" (ECMA-48 EL), understood by every terminal in use and
// by the Windows console with virtual terminal processing.
constexpr std::string_view kEraseLine = "\r\x1b[K";

// The characters of `text` (each a column wide, which holds for file names in the main).
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  std::size_t pos = 0;
  std::size_t start = 0;
  char32_t ch = 0;
  while (start = pos, platform::DecodeUtf8Char(text, pos, ch)) {
    // A control character (a newline in a name) would break the line: it never reaches it.
    characters.push_back(ch < 0x20 || ch == 0x7F ? std::string_view("?")
                                                 : text.substr(start, pos - start));
  }
  return characters;
}

}  // namespace

std::string ProgressText(const ProgressFigures& figures, int width) {
  const std::string separator = fsutil::RegionalDecimalSeparator();
  std::string text;
  if (figures.total > 0) {
    text = "deleting " + std::to_string(figures.done) + " of " + std::to_string(figures.total);
  } else {
    text = std::to_string(figures.folders) + " folders, " + std::to_string(figures.finds) +
           " found, " + fsutil::FormatFileSize(static_cast<double>(figures.bytes), separator);
  }
  const auto limit = static_cast<std::size_t>(width > 1 ? width - 1 : 0);
  std::vector<std::string_view> folder = Characters(figures.folder);
  if (folder.empty() || text.size() + 6 >= limit) {
    if (text.size() > limit) text.resize(limit);
    return text;
  }
  text.append("  ");
  const std::size_t room = limit - text.size();
  if (folder.size() > room) {
    text.append("...");
    folder.erase(folder.begin(), folder.end() - static_cast<std::ptrdiff_t>(room - 3));
  }
  for (std::string_view character : folder) text.append(character);
  return text;
}

ProgressLine::ProgressLine(int fd) {
  if (fd >= 0 && platform::IsTerminal(fd)) {
    fd_ = fd;
    width_ = platform::TerminalWidth(fd);
  }
}

void ProgressLine::Show(const ProgressFigures& figures) {
  if (fd_ < 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawn_ && now - last_ < kInterval) return;
  last_ = now;
  drawn_ = true;
  std::string line(kEraseLine);
  line.append(ProgressText(figures, width_));
  platform::WriteToTerminal(fd_, line);
}

void ProgressLine::Erase() {
  if (fd_ < 0 || !drawn_) return;
  platform::WriteToTerminal(fd_, kEraseLine);
  drawn_ = false;
}

}  // namespace ostrel::cli
