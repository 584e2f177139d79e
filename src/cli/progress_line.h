// The one-line progress display of a long scan or deletion, drawn on standard error when it is
// a terminal: folders entered, finds, their size and the current folder, shortened to the
// terminal's width. It is redrawn at most ten times a second and erased at the end, so the
// listing and the messages never mix with it. Nothing is drawn on a file or a pipe.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel::cli {

struct ProgressFigures {
  std::uint64_t folders = 0;
  std::uint64_t finds = 0;
  std::int64_t bytes = 0;
  std::string_view folder = {};
  // For a deletion: how many of how many rows are done (total 0: a scan).
  std::size_t done = 0;
  std::size_t total = 0;
};

class ProgressLine {
 public:
  // `fd`: the terminal to draw on; -1, or a descriptor that is no terminal: nothing is drawn.
  explicit ProgressLine(int fd);
  ~ProgressLine() { Erase(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  bool Active() const { return fd_ >= 0; }
  // Redraws the line with these figures, unless it was drawn less than 100 ms ago.
  void Show(const ProgressFigures& figures);
  // Erases the line (before anything else is written to the terminal).
  void Erase();

 private:
  int fd_ = -1;
  int width_ = 80;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_{};
};

// The text of the line for `figures`, at most `width` - 1 columns: the folder is shortened
// from its start ("...rest/of/it") when the whole does not fit.
std::string ProgressText(const ProgressFigures& figures, int width);

}  // namespace ostrel::cli
