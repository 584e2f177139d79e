#include "platform/file_system.h"

namespace ostrel::platform {

bool FileSystem::ReadWholeFile(const std::string& path, std::string& contents) {
  contents.clear();
  const std::unique_ptr<FileReader> reader = OpenRead(path);
  // The size on opening saves reading a file that is too large from the start; the count
  // while reading catches one that grows, or a system file that reports no size.
  if (!reader || reader->Size() > kMaxSettingsFileBytes) return false;
  if (reader->Size() > 0) contents.reserve(static_cast<std::size_t>(reader->Size()));
  std::string buffer(64 * 1024, '\0');
  for (;;) {
    const std::ptrdiff_t count = reader->Read(buffer.data(), buffer.size());
    if (count == 0) return true;
    if (count < 0 || static_cast<std::int64_t>(contents.size()) + count > kMaxSettingsFileBytes) {
      contents.clear();
      return false;
    }
    contents.append(buffer.data(), static_cast<std::size_t>(count));
  }
}

}  // namespace ostrel::platform
