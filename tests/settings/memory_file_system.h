// A file system in memory for the settings and start-up tests: files and folders in maps,
// single calls made to fail on demand, every write counted. The program hands it paths in the
// platform's form; it keeps them, and the tests name them, with "/" (support/native_path.h).
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/attributes.h"
#include "platform/file_system.h"
#include "support/native_path.h"

namespace ostrel::test {

// Every path is turned into '/' form by SlashPath on the way in, so the keys in files and folders
// are the same strings the tests compare against.
class MemoryFileSystem : public platform::FileSystem {
 public:
  std::map<std::string, std::string> files;
  // Starts with "/", so every chain of parents ends at a folder that is present.
  std::set<std::string> folders{"/"};
  std::set<std::string> unreadable;  // files that exist but cannot be read
  bool refuseWrites = false;
  // Counts only the ReplaceFile calls that succeed.
  int replaces = 0;

  // Adds a file and its folders.
  void Add(const std::string& path, const std::string& contents) {
    // Adds the parent folders first, so List and ReplaceFile can find the file's folder.
    AddFolder(Parent(SlashPath(path)));
    files[SlashPath(path)] = contents;
  }
  void AddFolder(const std::string& path) {
    // Inserts the path and each of its ancestors, stopping before "/", which is always present.
    // "/a/b" inserts "/a/b", then "/a". An empty path inserts nothing.
    for (std::string folder = SlashPath(path); !folder.empty() && folder != "/";
         folder = Parent(folder)) {
      folders.insert(folder);
    }
  }
  static std::string Parent(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // "/a/b" gives "/a", "/a" gives "/", and a path with no slash also gives "/".
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
  }

  bool List(const std::string& folder, std::string_view, platform::DirListing& entries) override {
    std::string base = SlashPath(folder);
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (!folders.count(base)) return false;
    // The mask argument is ignored. Only files directly in the folder are listed, never
    // subfolders, each with the archive attribute and its content length as size.
    for (const auto& [path, contents] : files) {
      if (Parent(path) != base) continue;
      platform::DirEntry entry;
      entry.name = path.substr(path.find_last_of('/') + 1);
      entry.attributes = platform::kAttrArchive;
      entry.size = static_cast<std::int64_t>(contents.size());
      entries.Add(entry);
    }
    return true;
  }
  ostrel::platform::DeletionOutcome DeleteListedFile(const std::string& path,
                                                     const ostrel::platform::FileId&) override {
    // Succeeds only if a file was actually removed; the FileId plays no part.
    return ostrel::platform::OutcomeOf(files.erase(SlashPath(path)) != 0);
  }
  ostrel::platform::DeletionOutcome RemoveFolder(const std::string& path) override {
    return ostrel::platform::OutcomeOf(folders.erase(SlashPath(path)) != 0);
  }
  bool FileExists(const std::string& path) override { return files.count(SlashPath(path)) != 0; }
  bool FolderExists(const std::string& path) override {
    std::string base = SlashPath(path);
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return folders.count(base) != 0;
  }
  std::string FullPath(const std::string& nativePath) override {
    const std::string path = SlashPath(nativePath);
    // A relative path is placed under "/cwd/", and lexically_normal then resolves the dot
    // segments: "a/../b" gives "/cwd/b".
    const std::string absolute = path.empty() || path[0] != '/' ? "/cwd/" + path : path;
    return NativePath(std::filesystem::path(absolute).lexically_normal().generic_string());
  }
  // Always returns nullptr, so no file can be opened for reading here.
  std::unique_ptr<platform::FileReader> OpenRead(const std::string&) override { return nullptr; }
  bool ReadWholeFile(const std::string& nativePath, std::string& contents) override {
    const std::string path = SlashPath(nativePath);
    const auto found = files.find(path);
    // A file listed as unreadable fails the same way as a missing one.
    if (found == files.end() || unreadable.count(path)) return false;
    contents = found->second;
    return true;
  }
  bool ReplaceFile(const std::string& nativePath, std::string_view contents) override {
    const std::string path = SlashPath(nativePath);
    // Fails when writes are refused, when the parent folder is missing, or when the path names a
    // folder.
    if (refuseWrites || !folders.count(Parent(path)) || folders.count(path)) return false;
    ++replaces;
    files[path] = std::string(contents);
    return true;
  }
  bool CreateFolders(const std::string& nativePath) override {
    const std::string path = SlashPath(nativePath);
    // While writes are refused, nothing is created, and success is reported only if that exact
    // folder already exists.
    if (refuseWrites) return folders.count(path) != 0;
    AddFolder(path);
    return true;
  }
};

}  // namespace ostrel::test
