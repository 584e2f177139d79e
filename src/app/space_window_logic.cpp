/*
 * Drives the Space window from the window's thread. The constructor proposes the home folder.
 * Start resolves the roots, empties the tree and fills it on a worker thread through a UsageScan.
 * Progress and the end reach the window thread only as dispatcher posts carrying a weak copy of
 * self_. While Busy, the commands that read the tree refuse, since the worker is still writing it.
 * Finished joins the worker, selects the first root and shows the totals. Delete and Trash go
 * through RemoveUsageEntry, which updates the tree in place; the status then leads with what the
 * removal moved or freed.
 */
#include "app/space_window_logic.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "fsutil/size_format.h"
#include "lang/text_format.h"
#include "settings/program_folders.h"
#include "tools/scan_roots.h"
#include "tools/usage_removal.h"

namespace ostrel::app {

using tools::kNoUsageEntry;
using tools::UsageIndex;
using tools::UsageTree;

// self_ points back at this object. Only weak copies of it leave the object, inside posted tasks.
SpaceWindowLogic::SpaceWindowLogic(tools::ToolContext& context)
    : context_(context), self_(std::make_shared<SpaceWindowLogic*>(this)) {
  // The user's home folder is where a full disk is most often looked into first.
  const char* home = std::getenv("HOME");
  // HOME is tried first, then USERPROFILE. With neither set, folders_ stays empty and CanStart is
  // false until SetFolders.
  if (home == nullptr || *home == '\0') home = std::getenv("USERPROFILE");
  if (home != nullptr && *home != '\0') folders_.emplace_back(home);
}

// Clearing the pointer first makes every post still queued do nothing. Then the scan is stopped
// and the worker joined, so it no longer touches members that are about to be destroyed.
SpaceWindowLogic::~SpaceWindowLogic() {
  *self_ = nullptr;
  if (scan_) scan_->Stop();
  if (worker_.joinable()) worker_.join();
}

void SpaceWindowLogic::Changed() {
  if (changed_) changed_();
}

std::string SpaceWindowLogic::Format(lang::SharedText text,
                                     std::initializer_list<std::string_view> args) const {
  // A failed format gives an empty string rather than an error.
  return lang::FormatWithTexts(context_.language.shared[text], args).value_or(std::string());
}

void SpaceWindowLogic::Start() {
  if (!CanStart()) return;
  // A finished worker can still be joinable when its Finished post has not run yet. It has to be
  // joined before a new thread is assigned, because assigning to a joinable std::thread terminates
  // the program.
  if (worker_.joinable()) worker_.join();
  const tools::ScanRoots roots =
      tools::ResolveScanRoots(context_.fileSystem, folders_, tools::RootGuard::kNone);
  scanned_ = roots.folders;
  tree_ = UsageTree();
  selected_ = kNoUsageEntry;
  scan_ = std::make_unique<tools::UsageScan>(context_.fileSystem, tools::UsageScanOptions{});
  finished_ = false;
  // The status names the first resolved root, or an empty folder when no root resolved.
  status_ = Format(lang::SharedText::kSpaceScanning, {scanned_.empty() ? "" : scanned_.front()});
  std::weak_ptr<SpaceWindowLogic*> self = self_;
  // The worker reads scanned_ and scan_ and fills tree_. The window side leaves tree_ alone while
  // Busy is true.
  worker_ = std::thread([this, self] {
    try {
      scan_->Run(scanned_, tree_, [&](const tools::UsageProgress& progress) {
        context_.dispatcher.Post([self, folder = progress.folder] {
          // The task needs three things before it touches anything: the object must still exist,
          // its pointer must not have been cleared by the destructor, and the scan must not have
          // finished. The last check stops a late progress post from overwriting the totals.
          if (const auto logic = self.lock(); logic && *logic && !(*logic)->finished_) {
            (*logic)->status_ = (*logic)->Format(lang::SharedText::kSpaceScanning, {folder});
            (*logic)->Changed();
          }
        });
      });
    } catch (...) {
      // Out of memory: what was scanned stays.
    }
    // finished_ is set before the final post, so Busy is already false when Finished runs, and
    // progress posts still queued are dropped.
    finished_ = true;
    context_.dispatcher.Post([self] {
      if (const auto logic = self.lock(); logic && *logic) (*logic)->Finished();
    });
  });
  Changed();
}

void SpaceWindowLogic::Stop() {
  if (scan_) scan_->Stop();
}

void SpaceWindowLogic::Finished() {
  // The worker has already set finished_, so this join waits at most for its last return.
  if (worker_.joinable()) worker_.join();
  // Start reset the selection, so after a fresh scan the first root becomes the selection.
  if (!tree_.Roots().empty() && selected_ == kNoUsageEntry) selected_ = tree_.Roots().front();
  ShowTotals();
  Changed();
}

// Without roots the status is cleared. Otherwise the totals of all roots are added up: roots of 3
// and 4 files report 7. Each root is also walked to count the entries flagged unreadable.
void SpaceWindowLogic::ShowTotals() {
  if (tree_.Roots().empty()) {
    status_.clear();
    return;
  }
  UsageTree::Totals total;
  std::uint64_t unreadable = 0;
  for (const UsageIndex root : tree_.Roots()) {
    const UsageTree::Totals part = tree_.TotalsOf(root);
    total.apparent += part.apparent;
    total.onDisk += part.onDisk;
    total.files += part.files;
    total.folders += part.folders;
    tree_.Walk(root, [&](UsageIndex at, std::uint32_t) {
      if ((tree_.Flags(at) & UsageTree::kUnreadable) != 0) ++unreadable;
    });
  }
  status_ = Format(lang::SharedText::kSpaceTotals,
                   {fsutil::FormatFileSize(static_cast<double>(total.Size(kind_))),
                    std::to_string(total.files), std::to_string(total.folders)});
  if (unreadable > 0) {
    status_ += "; " + Format(lang::SharedText::kSpaceUnreadable, {std::to_string(unreadable)});
  }
}

// The rescan runs synchronously on this thread, with its own UsageScan, on the selected folder, or
// on the parent when a file is selected. The selection then moves to that folder.
void SpaceWindowLogic::Rescan() {
  if (Busy() || selected_ == kNoUsageEntry) return;
  const UsageIndex folder = SelectedFolder();
  tools::UsageScan scan(context_.fileSystem, tools::UsageScanOptions{});
  scan.Rescan(tree_, folder);
  selected_ = folder;
  ShowTotals();
  Changed();
}

void SpaceWindowLogic::SetKind(tools::SizeKind kind) {
  kind_ = kind;
  // While busy the status keeps the scan's progress text, and only the kind changes.
  if (!Busy()) ShowTotals();
  Changed();
}

void SpaceWindowLogic::Select(UsageIndex entry) {
  // Entries past the tree's end and removed entries are ignored.
  if (Busy() || entry >= tree_.size() || tree_.IsRemoved(entry)) return;
  selected_ = entry;
  Changed();
}

UsageIndex SpaceWindowLogic::SelectedFolder() const {
  // A selected file gives its parent; a folder, or no selection, gives itself.
  if (selected_ == kNoUsageEntry || tree_.IsFolder(selected_)) return selected_;
  return tree_.Parent(selected_);
}

bool SpaceWindowLogic::IsRoot(UsageIndex entry) const {
  return std::find(tree_.Roots().begin(), tree_.Roots().end(), entry) != tree_.Roots().end();
}

std::string SpaceWindowLogic::SizeText(UsageIndex entry) const {
  return fsutil::FormatFileSize(static_cast<double>(tree_.TotalsOf(entry).Size(kind_)));
}

// A root has no parent, so its share is 1. A parent of size 0 gives 0 instead of dividing. For
// example, 25 of 100 bytes gives 0.25.
double SpaceWindowLogic::Share(UsageIndex entry) const {
  const UsageIndex parent = tree_.Parent(entry);
  if (parent == kNoUsageEntry) return 1.0;
  const auto whole = static_cast<double>(tree_.TotalsOf(parent).Size(kind_));
  return whole > 0 ? static_cast<double>(tree_.TotalsOf(entry).Size(kind_)) / whole : 0.0;
}

std::string SpaceWindowLogic::FilesText(UsageIndex entry) const {
  // Files show an empty count, and folders the number of files below them.
  return tree_.IsFolder(entry) ? std::to_string(tree_.TotalsOf(entry).files) : std::string();
}

std::string SpaceWindowLogic::NewestText(UsageIndex entry) const {
  // newest is read as seconds for std::localtime. "%Y-%m-%d %H:%M" gives 16 characters, within the
  // 32 of the buffer.
  const auto seconds = static_cast<std::time_t>(tree_.TotalsOf(entry).newest);
  const std::tm* local = std::localtime(&seconds);  // the window's thread alone calls it
  if (local == nullptr) return {};
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local);
  return text;
}

std::vector<UsageIndex> SpaceWindowLogic::LargestFiles(std::size_t count) const {
  if (Busy() || selected_ == kNoUsageEntry) return {};
  return tree_.LargestFiles(SelectedFolder(), count, kind_);
}

bool SpaceWindowLogic::CanOpen() const {
  return !Busy() && selected_ != kNoUsageEntry && !tree_.IsRemoved(selected_);
}

// Roots and mount points can be opened but not removed.
bool SpaceWindowLogic::CanDispose() const {
  return CanOpen() && !IsRoot(selected_) && (tree_.Flags(selected_) & UsageTree::kMountPoint) == 0;
}

void SpaceWindowLogic::Open() {
  if (CanOpen()) context_.shell.OpenAddress(tree_.PathOf(selected_));
}

void SpaceWindowLogic::OpenContainingFolder() {
  if (!CanOpen()) return;
  const UsageIndex parent = tree_.Parent(selected_);
  // A root has no parent, so its own folder is opened.
  context_.shell.OpenAddress(tree_.PathOf(parent == kNoUsageEntry ? selected_ : parent));
}

std::string SpaceWindowLogic::ConfirmText() const {
  if (!CanDispose()) return {};
  return Format(lang::SharedText::kSpaceConfirm, {tree_.PathOf(selected_), SizeText(selected_)});
}

void SpaceWindowLogic::Delete() {
  if (!CanDispose()) return;
  // The parent is taken before the removal so the selection can move to it once the entry is gone.
  // An entry that is still there stays selected.
  const UsageIndex parent = tree_.Parent(selected_);
  const tools::UsageRemovalResult result =
      tools::RemoveUsageEntry(context_.fileSystem, tree_, selected_, scanned_, std::nullopt);
  if (tree_.IsRemoved(selected_)) selected_ = parent;
  ShowTotals();
  // The freed amount follows the size kind shown. The status reads: deleted text, "; ", then the
  // new totals.
  const std::int64_t freed = kind_ == tools::SizeKind::kOnDisk ? result.onDisk : result.apparent;
  status_ = Format(lang::SharedText::kSpaceDeleted,
                   {fsutil::FormatFileSize(static_cast<double>(freed))}) +
            "; " + status_;
  Changed();
}

void SpaceWindowLogic::Trash() {
  if (!CanDispose()) return;
  const UsageIndex parent = tree_.Parent(selected_);
  // The name is copied before the removal, for the status. The call differs from Delete's only in
  // passing settings::ProgramStateFolder() where Delete passes nullopt.
  const std::string name(tree_.Name(selected_));
  const tools::UsageRemovalResult result = tools::RemoveUsageEntry(
      context_.fileSystem, tree_, selected_, scanned_, settings::ProgramStateFolder());
  if (tree_.IsRemoved(selected_)) selected_ = parent;
  ShowTotals();
  // A move within the drive frees nothing there: the status says where the space went.
  const std::int64_t moved = kind_ == tools::SizeKind::kOnDisk ? result.onDisk : result.apparent;
  // The trashed text and the totals are joined by a space here, where Delete uses "; ".
  status_ = Format(lang::SharedText::kSpaceTrashed,
                   {name + " (" + fsutil::FormatFileSize(static_cast<double>(moved)) + ")"}) +
            " " + status_;
  Changed();
}

}  // namespace ostrel::app
