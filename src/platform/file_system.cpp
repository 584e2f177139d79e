#include "platform/file_system.h"

#include <utility>

namespace ostrel::platform {
namespace {

// A file kept in memory and written whole at each Sync: for file systems with no way to append.
class ReplacingWriter final : public FileWriter {
 public:
  ReplacingWriter(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
  bool Append(std::string_view text) override {
    text_.append(text);
    return true;
  }
  bool Sync() override { return fs_.ReplaceFile(path_, text_); }

 private:
  FileSystem& fs_;
  std::string path_;
  std::string text_;
};

}  // namespace

std::unique_ptr<FileWriter> FileSystem::CreatePrivateFile(const std::string& path) {
  if (FileExists(path) || FolderExists(path)) return nullptr;
  auto writer = std::make_unique<ReplacingWriter>(*this, path);
  if (!writer->Sync()) return nullptr;
  return writer;
}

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
