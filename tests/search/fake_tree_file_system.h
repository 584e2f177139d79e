// A folder tree held in memory for the tests of the search walk. Listings follow the real
// contract (every name fitting the listing mask, sorted without regard to case, "." and ".."
// left out unless a test asks for them), a folder can be made to fail its listing, and every
// listing is counted. A walk's listing keeps folders open as the real one does: the fake counts
// them, and every listing given an open parent that is not the folder's parent. Safe to call
// from the search's worker and read-ahead threads.
//
// Tests name paths with "/"; the program hands the fake paths in the platform's form, which
// every call takes back to "/" (support/native_path.h) before looking them up.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/attributes.h"
#include "platform/file_system.h"
#include "platform/listing_mask.h"
#include "support/native_path.h"

namespace ostrel::search::fake {

inline std::string FoldAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

class FakeTreeFileSystem : public platform::FileSystem {
 public:
  FakeTreeFileSystem() { folders_["/"]; }

  // Adds a folder (and its missing parents); `path` is absolute, without a trailing "/".
  // `attributes` come on top of the Directory bit; a name starting with "." is Hidden.
  platform::DirEntry& AddFolder(const std::string& path, std::uint32_t attributes = 0) {
    platform::DirEntry& entry = AddEntry(path, attributes | platform::kAttrDirectory);
    folders_[path];
    return entry;
  }
  // Adds a file with `size` bytes of contents `contents` (or that many 'x').
  platform::DirEntry& AddFile(const std::string& path, std::int64_t size = 0,
                              std::uint32_t attributes = platform::kAttrArchive,
                              std::string contents = {}) {
    platform::DirEntry& entry = AddEntry(path, attributes);
    entry.size = contents.empty() ? size : static_cast<std::int64_t>(contents.size());
    contents_[path] =
        contents.empty() ? std::string(static_cast<std::size_t>(size), 'x') : std::move(contents);
    return entry;
  }
  // The listing of `path` fails (as for an unreadable folder).
  void FailListing(const std::string& path) { failing_.insert(path); }
  // Listings also return "." and ".." (the real ones never do; the walk must cope anyway).
  void ListDotEntries(bool value) { dotEntries_ = value; }
  // Every later listing of the folder finds the entry gone (it vanished after being listed).
  void Remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    const auto slash = path.rfind('/');
    auto& list = folders_[slash == 0 ? "/" : path.substr(0, slash)];
    const std::string name = path.substr(slash + 1);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const platform::DirEntry& e) { return e.name == name; }),
               list.end());
    contents_.erase(path);
  }

  int ListingsOf(const std::string& folder) {
    std::lock_guard lock(mutex_);
    return listings_[Strip(test::SlashPath(folder))];
  }
  int TotalListings() {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (const auto& [folder, count] : listings_) total += count;
    return total;
  }
  int Opens() {
    std::lock_guard lock(mutex_);
    return opens_;
  }
  // Folders kept open by walks' listings now, and the most at any time.
  int OpenFolders() {
    std::lock_guard lock(mutex_);
    return openFolders_;
  }
  int MostOpenFolders() {
    std::lock_guard lock(mutex_);
    return mostOpenFolders_;
  }
  // Walks' listings opened inside their parent, and those given a parent that was not theirs.
  int ListingsInsideParent() {
    std::lock_guard lock(mutex_);
    return listingsInsideParent_;
  }
  int WrongParents() {
    std::lock_guard lock(mutex_);
    return wrongParents_;
  }

  bool ListForWalk(const std::string& folder, const OpenFolder* parent,
                   const std::function<bool(std::string_view name)>& wanted,
                   platform::DirListing& entries, std::unique_ptr<OpenFolder>* keepOpen) override {
    const std::string key = Strip(test::SlashPath(folder));
    if (parent != nullptr) {
      const auto* open = dynamic_cast<const FakeOpenFolder*>(parent);
      std::lock_guard lock(mutex_);
      ++listingsInsideParent_;
      if (open == nullptr ||
          open->path != key.substr(0, std::max<std::size_t>(key.rfind('/'), 1))) {
        ++wrongParents_;
      }
    }
    if (keepOpen != nullptr) keepOpen->reset();
    if (!List(folder, "*", entries)) return false;
    if (wanted) {
      entries.EraseIf([&](const platform::ListedEntry& entry) {
        return (entry.attributes & platform::kAttrDirectory) == 0 && !wanted(entry.name);
      });
    }
    if (keepOpen != nullptr) *keepOpen = std::make_unique<FakeOpenFolder>(*this, key);
    return true;
  }

  bool List(const std::string& folder, std::string_view mask,
            platform::DirListing& entries) override {
    entries.clear();
    std::lock_guard lock(mutex_);
    const std::string key = Strip(test::SlashPath(folder));
    ++listings_[key];
    const auto found = folders_.find(key);
    if (found == folders_.end() || failing_.count(key) != 0) return false;
    std::vector<platform::DirEntry> listed;
    if (dotEntries_) {
      for (const char* dot : {".", ".."}) {
        platform::DirEntry entry;
        entry.name = dot;
        entry.attributes = platform::kAttrDirectory;
        if (platform::MatchesListingMask(entry.name, mask)) listed.push_back(entry);
      }
    }
    for (const auto& entry : found->second) {
      if (platform::MatchesListingMask(entry.name, mask)) listed.push_back(entry);
    }
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
      const std::string fa = FoldAscii(a.name), fb = FoldAscii(b.name);
      return fa != fb ? fa < fb : a.name < b.name;
    });
    for (const auto& entry : listed) entries.Add(entry);
    return true;
  }

  std::unique_ptr<platform::FileReader> OpenRead(const std::string& path) override {
    std::lock_guard lock(mutex_);
    ++opens_;
    const auto found = contents_.find(test::SlashPath(path));
    if (found == contents_.end()) return nullptr;
    return std::make_unique<Reader>(found->second);
  }

  ostrel::platform::DeletionOutcome DeleteListedFile(const std::string&,
                                                     const ostrel::platform::FileId&) override {
    return ostrel::platform::OutcomeOf(false);
  }
  ostrel::platform::DeletionOutcome RemoveFolder(const std::string&) override {
    return ostrel::platform::OutcomeOf(false);
  }
  bool FileExists(const std::string& path) override {
    std::lock_guard lock(mutex_);
    return contents_.count(test::SlashPath(path)) != 0;
  }
  bool FolderExists(const std::string& path) override {
    std::lock_guard lock(mutex_);
    return folders_.count(Strip(test::SlashPath(path))) != 0;
  }
  std::string FullPath(const std::string& path) override { return path; }
  bool ReadWholeFile(const std::string&, std::string&) override { return false; }
  bool ReplaceFile(const std::string&, std::string_view) override { return false; }
  bool CreateFolders(const std::string&) override { return false; }

 private:
  struct FakeOpenFolder : OpenFolder {
    FakeOpenFolder(FakeTreeFileSystem& fs, std::string path) : fs(fs), path(std::move(path)) {
      std::lock_guard lock(fs.mutex_);
      fs.mostOpenFolders_ = std::max(fs.mostOpenFolders_, ++fs.openFolders_);
    }
    ~FakeOpenFolder() override {
      std::lock_guard lock(fs.mutex_);
      --fs.openFolders_;
    }
    FakeTreeFileSystem& fs;
    const std::string path;
  };

  class Reader : public platform::FileReader {
   public:
    explicit Reader(std::string bytes) : bytes_(std::move(bytes)) {}
    std::ptrdiff_t Read(char* buffer, std::size_t capacity) override {
      const std::size_t count = std::min(capacity, bytes_.size() - pos_);
      std::memcpy(buffer, bytes_.data() + pos_, count);
      pos_ += count;
      return static_cast<std::ptrdiff_t>(count);
    }
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }

   private:
    std::string bytes_;
    std::size_t pos_ = 0;
  };

  static std::string Strip(const std::string& folder) {
    std::string key = folder;
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
  }

  // Building the tree happens before any search runs, so it takes no lock.
  platform::DirEntry& AddEntry(const std::string& path, std::uint32_t attributes) {
    const auto slash = path.rfind('/');
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    if (folders_.count(parent) == 0) AddFolder(parent);
    platform::DirEntry entry;
    entry.name = path.substr(slash + 1);
    entry.attributes = attributes;
    if (entry.name[0] == '.') entry.attributes |= platform::kAttrHidden;
    auto& list = folders_[parent];
    list.push_back(entry);
    return list.back();
  }

  std::mutex mutex_;
  std::map<std::string, std::vector<platform::DirEntry>> folders_;
  std::map<std::string, std::string> contents_;
  std::set<std::string> failing_;
  std::map<std::string, int> listings_;
  int opens_ = 0;
  int openFolders_ = 0;
  int mostOpenFolders_ = 0;
  int listingsInsideParent_ = 0;
  int wrongParents_ = 0;
  bool dotEntries_ = false;
};

}  // namespace ostrel::search::fake
