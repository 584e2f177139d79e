// Files that every settings and lookup reader must take as unreadable, without waiting and
// without reading without end: a FIFO, a symbolic link to /dev/zero and a regular file just over
// the size cap. POSIX only.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/file_system.h"

namespace ostrel::test {

enum class UnreadableKind { kFifo, kLinkToDevZero, kOverTheCap };

inline constexpr UnreadableKind kUnreadableKinds[] = {
    UnreadableKind::kFifo, UnreadableKind::kLinkToDevZero, UnreadableKind::kOverTheCap};

inline const char* KindName(UnreadableKind kind) {
  switch (kind) {
    case UnreadableKind::kFifo:
      return "a FIFO";
    case UnreadableKind::kLinkToDevZero:
      return "a link to /dev/zero";
    case UnreadableKind::kOverTheCap:
      return "a file over the cap";
  }
  return "";
}

// Puts an entry of `kind` at `path`, replacing what is there and creating the parents. The
// file over the cap holds `text` (which the reader would accept) followed by line ends, so only
// its size makes it unreadable.
inline void MakeUnreadable(const std::string& path, UnreadableKind kind, std::string_view text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::remove(path);
  bool made = false;
  switch (kind) {
    case UnreadableKind::kFifo:
      made = ::mkfifo(path.c_str(), 0600) == 0;
      break;
    case UnreadableKind::kLinkToDevZero:
      made = ::symlink("/dev/zero", path.c_str()) == 0;
      break;
    case UnreadableKind::kOverTheCap: {
      std::ofstream out(path, std::ios::binary);
      out << text
          << std::string(
                 platform::kMaxSettingsFileBytes + 1 - static_cast<std::int64_t>(text.size()),
                 '\n');
      made = static_cast<bool>(out.flush());
      break;
    }
  }
  if (!made) throw std::runtime_error("cannot make " + std::string(KindName(kind)) + " at " + path);
}

// Runs `read` on a thread of its own and waits a few seconds for its result; nullopt when it
// has not returned by then. A reader that hangs is left behind, so the test fails instead of
// hanging with it.
template <typename Read>
auto ReturnsPromptly(Read read) -> std::optional<decltype(read())> {
  using Result = decltype(read());
  auto task = std::make_shared<std::packaged_task<Result()>>(std::move(read));
  std::future<Result> result = task->get_future();
  std::thread([task] { (*task)(); }).detach();
  if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) return std::nullopt;
  return result.get();
}

}  // namespace ostrel::test
