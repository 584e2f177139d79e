// A file system that hands every call to another one: the base of the decorators that change a
// few calls and leave the rest alone (the empty-folder search's listing memo, the stand-ins of
// the tests).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace ostrel::platform {

class ForwardingFileSystem : public FileSystem {
 public:
  // Forwards to `inner`, which must outlive this object.
  explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}
  // Forwards to `inner`, which this object keeps.
  explicit ForwardingFileSystem(std::unique_ptr<FileSystem> inner)
      : owned_(std::move(inner)), inner_(*owned_) {}

  bool List(const std::string& folder, std::string_view mask, DirListing& entries) override {
    return inner_.List(folder, mask, entries);
  }
  // ListForWalk is left to FileSystem's own, which lists through List above: a decorator that
  // changes List changes both kinds of listing. One that wants the inner file system's faster
  // walk listing overrides it.
  DeletionOutcome RemoveFolder(const std::string& path) override {
    return inner_.RemoveFolder(path);
  }
  DeletionOutcome TrashFolder(const std::string& path, const TrashRequest& request,
                              TrashedEntry& moved) override {
    return inner_.TrashFolder(path, request, moved);
  }
  DeletionOutcome RestoreFromTrash(const TrashedEntry& entry) override {
    return inner_.RestoreFromTrash(entry);
  }
  DeletionOutcome MakeFoldersToRestore(const std::string& path) override {
    return inner_.MakeFoldersToRestore(path);
  }
  DeletionOutcome RestoreFolderState(const std::string& path, const FolderState& state) override {
    return inner_.RestoreFolderState(path, state);
  }
  std::optional<FolderState> FolderStateOf(const std::string& path) override {
    return inner_.FolderStateOf(path);
  }
  std::unique_ptr<FileWriter> CreatePrivateFile(const std::string& path) override {
    return inner_.CreatePrivateFile(path);
  }
  std::vector<std::string> TrashFoldersAt(const std::string& top) override {
    return inner_.TrashFoldersAt(top);
  }
  std::optional<std::string> RealFolder(const std::string& path) override {
    return inner_.RealFolder(path);
  }
  bool FileExists(const std::string& path) override { return inner_.FileExists(path); }
  bool FolderExists(const std::string& path) override { return inner_.FolderExists(path); }
  std::string FullPath(const std::string& path) override { return inner_.FullPath(path); }
  std::unique_ptr<FileReader> OpenRead(const std::string& path) override {
    return inner_.OpenRead(path);
  }
  bool ReadWholeFile(const std::string& path, std::string& contents) override {
    return inner_.ReadWholeFile(path, contents);
  }
  bool ReplaceFile(const std::string& path, std::string_view contents) override {
    return inner_.ReplaceFile(path, contents);
  }
  std::unique_ptr<UpdateLock> LockForUpdate(const std::string& path) override {
    return inner_.LockForUpdate(path);
  }
  bool CreateFolders(const std::string& path) override { return inner_.CreateFolders(path); }
  void BeginDeletionPass(const std::vector<std::string>& roots) override {
    inner_.BeginDeletionPass(roots);
  }
  void EndDeletionPass() override { inner_.EndDeletionPass(); }

 protected:
  // The one place where a deletion, or a move to the Trash, of a listed file is handed on.
  DeletionOutcome DeleteListedFile(const std::string& path, const FileId& expected) override {
    return inner_.DeleteFile(path, expected);
  }
  DeletionOutcome TrashListedFile(const std::string& path, const FileId& expected,
                                  const TrashRequest& request, TrashedEntry& moved) override {
    return inner_.TrashListedFile(path, expected, request, moved);
  }

  FileSystem& Inner() { return inner_; }

 private:
  std::unique_ptr<FileSystem> owned_;
  FileSystem& inner_;
};

}  // namespace ostrel::platform
