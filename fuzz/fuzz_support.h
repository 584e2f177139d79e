// What the fuzz targets share: an in-memory file system (so a target can hand its input to code
// that reads files without touching the disk), a stop that libFuzzer reports as a crash, and a
// cutter that splits one input into several texts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dir_entry.h"
#include "platform/file_system.h"
#include "platform/listing_mask.h"

namespace ostrel::fuzz {

// Stops the run with a message; libFuzzer keeps the input that got here.
[[noreturn]] inline void Fail(const char* what, std::string_view a = {}, std::string_view b = {}) {
  std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", what);
  if (!a.empty()) std::fprintf(stderr, "  [%.*s]\n", static_cast<int>(a.size()), a.data());
  if (!b.empty()) std::fprintf(stderr, "  [%.*s]\n", static_cast<int>(b.size()), b.data());
  std::abort();
}

#define OSTREL_FUZZ_CHECK(condition, ...)                              \
  do {                                                                 \
    if (!(condition)) ::ostrel::fuzz::Fail(#condition, ##__VA_ARGS__); \
  } while (false)

// Cuts the input at each NUL byte: the first `count - 1` pieces end at a NUL, the last takes the
// rest (NUL bytes included). Missing pieces are empty.
inline std::vector<std::string_view> CutAtNul(const std::uint8_t* data, std::size_t size,
                                              std::size_t count) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> pieces;
  while (pieces.size() + 1 < count) {
    const std::size_t nul = rest.find('\0');
    if (nul == std::string_view::npos) break;
    pieces.push_back(rest.substr(0, nul));
    rest.remove_prefix(nul + 1);
  }
  pieces.push_back(rest);
  pieces.resize(count);
  return pieces;
}

// A reader over a text held in memory that hands out at most `chunk` bytes per call, so the
// code under test meets short reads.
class MemoryReader final : public platform::FileReader {
 public:
  MemoryReader(std::string text, std::size_t chunk) : text_(std::move(text)), chunk_(chunk) {}
  std::ptrdiff_t Read(char* buffer, std::size_t capacity) override {
    const std::size_t count = std::min({capacity, chunk_, text_.size() - pos_});
    std::memcpy(buffer, text_.data() + pos_, count);
    pos_ += count;
    return static_cast<std::ptrdiff_t>(count);
  }
  std::int64_t Size() const override { return static_cast<std::int64_t>(text_.size()); }

 private:
  std::string text_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
};

// Files by full path, folders implied by the files below them. Nothing is ever deleted.
class MemoryFileSystem final : public platform::FileSystem {
 public:
  std::map<std::string, std::string> files;
  std::size_t readChunk = 1 << 20;

  bool List(const std::string& folder, std::string_view mask,
            platform::DirListing& entries) override {
    std::string prefix = folder;
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    bool any = false;
    for (const auto& [path, text] : files) {
      if (path.compare(0, prefix.size(), prefix) != 0) continue;
      any = true;
      const std::string name = path.substr(prefix.size());
      if (name.find('/') != std::string::npos) continue;
      if (!platform::MatchesListingMask(name, mask)) continue;
      platform::DirEntry entry;
      entry.name = name;
      entry.attributes = 0x20;
      entry.size = static_cast<std::int64_t>(text.size());
      entries.Add(std::move(entry));
    }
    return any;
  }
  platform::DeletionOutcome DeleteListedFile(const std::string&,
                                             const platform::FileId&) override {
    return platform::OutcomeOf(false);
  }
  platform::DeletionOutcome RemoveFolder(const std::string&) override {
    return platform::OutcomeOf(false);
  }
  bool FileExists(const std::string& path) override { return files.count(path) != 0; }
  bool FolderExists(const std::string& path) override {
    std::string prefix = path;
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    const auto next = files.lower_bound(prefix);
    return next != files.end() && next->first.compare(0, prefix.size(), prefix) == 0;
  }
  std::string FullPath(const std::string& path) override {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    const std::string absolute = !path.empty() && path[0] == '/' ? path : "/cwd/" + path;
    while (begin <= absolute.size()) {
      std::size_t end = absolute.find('/', begin);
      if (end == std::string::npos) end = absolute.size();
      const std::string part = absolute.substr(begin, end - begin);
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      begin = end + 1;
    }
    std::string full;
    for (const auto& part : parts) full += "/" + part;
    if (full.empty()) full = "/";
    if (path.size() > 1 && path.back() == '/' && full != "/") full += '/';
    return full;
  }
  std::unique_ptr<platform::FileReader> OpenRead(const std::string& path) override {
    const auto found = files.find(path);
    if (found == files.end()) return nullptr;
    return std::make_unique<MemoryReader>(found->second, readChunk);
  }
  bool ReadWholeFile(const std::string& path, std::string& contents) override {
    const auto found = files.find(path);
    if (found == files.end()) return false;
    contents = found->second;
    return true;
  }
  bool ReplaceFile(const std::string& path, std::string_view contents) override {
    files[path] = std::string(contents);
    return true;
  }
  bool CreateFolders(const std::string&) override { return true; }
};

}  // namespace ostrel::fuzz
