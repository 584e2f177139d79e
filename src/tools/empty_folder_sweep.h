// Removes the empty folders that a deletion leaves behind.
//
// Sweep(F) removes every plain folder below F that holds nothing, deepest first, so a chain of
// nested empty folders goes in one sweep; F itself stays. A plain folder is one whose attributes
// are exactly the directory bit: hidden, read-only and system folders and links are neither
// entered nor removed, nor is anything below them. Besides that, the sweep
// - leaves alone every folder that `excluded` names (the folders the scan's filters keep out):
//   it neither enters nor removes them; nor does it enter a program's store (live_data.h) or
//   remove a program's own folder right inside the configuration, data or state folders;
// - never crosses into another file system and never follows a link (the listing marks such
//   folders as not to be entered);
// - remembers what it has swept. A later Sweep of a tree in which nothing changed since (no
//   file deleted below it, as told by FileDeleted, and nothing removed) lists nothing again: the
//   result is the same as a full walk, at a fraction of the work. A tool that deletes file by
//   file and sweeps after each one therefore walks each tree once.
//
// Failures are silent: a folder that cannot be listed counts as empty (its removal then fails
// when it is not), a folder that cannot be removed stays.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/file_system.h"
#include "platform/protected_places.h"

namespace ostrel::tools {

class EmptyFolderSweep {
 public:
  // Whether the folder (a path ending with the separator) is kept out of every sweep.
  using ExcludedTest = std::function<bool(const std::string& folder)>;

  EmptyFolderSweep(platform::FileSystem& fs, ExcludedTest excluded);

  // Removes the empty plain folders below `folder` (with or without a trailing separator).
  void Sweep(const std::string& folder);

  // A file of `folder` was deleted: what the sweeps know about it and the folders above it is
  // out of date.
  void FileDeleted(const std::string& folder);

  // Called with each folder a sweep removes.
  // Told of each folder just before the sweep removes it (while it can still be looked at).
  void OnRemoving(std::function<void(const std::string& folder)> removing) {
    onRemoving_ = std::move(removing);
  }
  void OnRemoved(std::function<void(const std::string& folder)> removed) {
    onRemoved_ = std::move(removed);
  }

  // How many folders the sweeps have listed, and removed, so far.
  std::size_t FoldersListed() const { return foldersListed_; }
  std::size_t FoldersRemoved() const { return foldersRemoved_; }

 private:
  // What a sweep learned about one folder, valid until something below it changes.
  struct Known {
    bool sweptBelow = false;  // every removable folder below it is gone
    bool contentKnown = false;
    bool hasContent = false;  // after that, it still holds some entry
  };

  struct ChildrenResult {
    bool removedAny = false;
    bool hasContent = false;
  };

  ChildrenResult SweepChildren(const std::string& folder);
  // A plain sub-folder: swept below, then removed when empty. True when it was removed.
  bool SweepAndRemove(const std::string& folder);
  bool RemoveEmpty(const std::string& folder, Known& known);
  // Something below `folder` changed: the folders above it must be swept again.
  void ForgetAncestorsOf(const std::string& folder);

  platform::FileSystem& fs_;
  ExcludedTest excluded_;
  platform::ProtectedPlaces places_;  // as they were when the sweeps began
  std::function<void(const std::string& folder)> onRemoving_;
  std::function<void(const std::string& folder)> onRemoved_;
  std::unordered_map<std::string, Known> known_;
  std::size_t foldersListed_ = 0;
  std::size_t foldersRemoved_ = 0;
};

}  // namespace ostrel::tools
