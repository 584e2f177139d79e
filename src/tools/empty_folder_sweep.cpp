#include "tools/empty_folder_sweep.h"

#include <utility>
#include <vector>

#include "platform/attributes.h"
#include "platform/path.h"

namespace ostrel::tools {
namespace {

bool IsPlainFolder(const platform::ListedEntry& entry) {
  return entry.attributes == platform::kAttrDirectory && !entry.noDescend;
}

}  // namespace

EmptyFolderSweep::EmptyFolderSweep(platform::FileSystem& fs, ExcludedTest excluded)
    : fs_(fs), excluded_(std::move(excluded)), places_(platform::CurrentProtectedPlaces()) {}

void EmptyFolderSweep::Sweep(const std::string& folder) {
  const std::string root = platform::WithTrailingSeparator(folder);
  if (root.empty() || (excluded_ && excluded_(root))) return;
  Known& known = known_[root];
  if (known.sweptBelow) return;
  const ChildrenResult result = SweepChildren(root);
  Known& after = known_[root];  // the map may have grown meanwhile
  after.sweptBelow = true;
  after.contentKnown = true;
  after.hasContent = result.hasContent;
  if (result.removedAny) ForgetAncestorsOf(root);
}

void EmptyFolderSweep::FileDeleted(const std::string& folder) {
  const std::string path = platform::WithTrailingSeparator(folder);
  if (auto found = known_.find(path); found != known_.end()) found->second.contentKnown = false;
  ForgetAncestorsOf(path);
}

EmptyFolderSweep::ChildrenResult EmptyFolderSweep::SweepChildren(const std::string& folder) {
  ChildrenResult result;
  platform::DirListing entries(/*keepTimes=*/false);  // a sweep reads kinds and names only
  ++foldersListed_;
  fs_.ListForWalk(folder, nullptr, {}, entries, nullptr);
  // A program's store keeps its folders, empty or not (a Maildir's "new", a repository's
  // "refs/tags"); so does a program's own folder right inside the configuration, data or state
  // folders.
  if (entries.Store() != platform::LiveDataStore::kNone || places_.HoldsProgramFolders(folder)) {
    result.hasContent = true;
    return result;
  }
  std::string child;
  for (const platform::ListedEntry entry : entries) {
    if (IsPlainFolder(entry)) {
      child.assign(folder).append(entry.name).push_back(platform::kPathSeparator);
      if (!(excluded_ && excluded_(child)) && SweepAndRemove(child)) {
        result.removedAny = true;
        continue;
      }
    }
    result.hasContent = true;
  }
  return result;
}

bool EmptyFolderSweep::SweepAndRemove(const std::string& folder) {
  Known& known = known_[folder];
  if (!known.sweptBelow) {
    const ChildrenResult result = SweepChildren(folder);
    Known& after = known_[folder];
    after.sweptBelow = true;
    after.contentKnown = true;
    after.hasContent = result.hasContent;
    if (result.hasContent) return false;
    return RemoveEmpty(folder, after);
  }
  if (known.contentKnown && known.hasContent) return false;
  return RemoveEmpty(folder, known);
}

bool EmptyFolderSweep::RemoveEmpty(const std::string& folder, Known& known) {
  if (onRemoving_) onRemoving_(folder);
  if (fs_.RemoveFolder(platform::WithoutTrailingSeparator(folder))) {
    ++foldersRemoved_;
    if (onRemoved_) onRemoved_(folder);
    known_.erase(folder);
    return true;
  }
  // Not empty after all (or not ours to remove): it stays, as it is.
  known.contentKnown = true;
  known.hasContent = true;
  return false;
}

void EmptyFolderSweep::ForgetAncestorsOf(const std::string& folder) {
  // folder ends with the separator; each shorter prefix that ends with one is a folder above.
  std::string ancestor = folder;
  while (ancestor.size() > 1) {
    ancestor.pop_back();
    const std::size_t separator = ancestor.rfind(platform::kPathSeparator);
    if (separator == std::string::npos) break;
    ancestor.resize(separator + 1);
    if (auto found = known_.find(ancestor); found != known_.end()) found->second.sweptBelow = false;
  }
}

}  // namespace ostrel::tools
