#include "tools/usage_removal.h"

#include "tools/disposal.h"

namespace ostrel::tools {

UsageRemovalResult RemoveUsageEntry(platform::FileSystem& fs, UsageTree& tree, UsageIndex entry,
                                    const std::vector<std::string>& roots,
                                    const std::optional<std::string>& trashState) {
  UsageRemovalResult result;
  // Walk order puts each folder before its entries: backwards, every entry comes before its
  // folder.
  std::vector<UsageIndex> order;
  tree.Walk(entry, [&](UsageIndex at, std::uint32_t) { order.push_back(at); });
  platform::DeletionPass pass(fs, roots, platform::RemovalMode::kWholeFolders);
  Disposal disposal(fs, trashState);
  for (std::size_t i = order.size(); i-- > 0;) {
    const UsageIndex at = order[i];
    const bool folder = tree.IsFolder(at) && (tree.Flags(at) & UsageTree::kMountPoint) == 0;
    const UsageTree::Totals before = tree.TotalsOf(at);
    const std::string path = tree.PathOf(at);
    platform::DeletionOutcome outcome =
        platform::DeletionOutcome::Kept(platform::KeptReason::kFailed);
    if ((tree.Flags(at) & UsageTree::kMountPoint) != 0) {
      outcome = platform::DeletionOutcome::Kept(platform::KeptReason::kProtectedPlace);
    } else if (folder) {
      // A folder that kept some of its entries stays; the deletion layer refuses it anyway.
      if (!tree.Children(at).empty()) continue;
      outcome = disposal.Folder(path);
      if (outcome) disposal.FolderRemoved(path);
    } else {
      outcome = disposal.File(path, tree.IdOf(at));
    }
    if (!outcome) {
      ++result.kept;
      if (result.firstReason == platform::KeptReason::kNone) result.firstReason = outcome.reason();
      continue;
    }
    ++result.removed;
    if (!folder && (tree.Flags(at) & UsageTree::kOtherLink) == 0) {
      result.onDisk += before.onDisk;
      result.apparent += before.apparent;
    } else if (folder) {
      result.onDisk += tree.TotalsOf(at).onDisk;  // its own blocks: its entries are gone
      result.apparent += tree.TotalsOf(at).apparent;
    }
    tree.Remove(at);
  }
  disposal.Finish();
  return result;
}

}  // namespace ostrel::tools
