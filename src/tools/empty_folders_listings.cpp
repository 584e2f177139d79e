#include "tools/empty_folders_listings.h"

namespace ostrel::tools {
namespace {

// Far more folders than the engine's read-ahead ever holds; reaching it means the answers are
// not being taken, and forgetting them only costs second listings.
constexpr std::size_t kMaxRemembered = 1 << 16;

}  // namespace

bool ListingMemo::ListForWalk(const std::string& folder, const OpenFolder* parent,
                              const std::function<bool(std::string_view name)>& wanted,
                              platform::DirListing& entries,
                              std::unique_ptr<OpenFolder>* keepOpen) {
  // Every entry that is no folder is offered by name, and makes the folder not empty; a full
  // listing in `foldersOnly_` keeps none of them.
  bool others = false;
  const bool ok = Inner().ListForWalk(
      folder, parent,
      [&](std::string_view name) {
        others = true;
        if (!wanted) return !foldersOnly_;
        return wanted(name);
      },
      entries, keepOpen);
  Remember(folder, !ok || (!others && entries.empty()));
  return ok;
}

void ListingMemo::Remember(const std::string& folder, bool empty) {
  std::lock_guard lock(mutex_);
  if (empty_.size() >= kMaxRemembered) empty_.clear();
  empty_[folder] = empty;
}

std::optional<bool> ListingMemo::Take(const std::string& folder) {
  std::lock_guard lock(mutex_);
  const auto found = empty_.find(folder);
  if (found == empty_.end()) return std::nullopt;
  const bool empty = found->second;
  empty_.erase(found);
  return empty;
}

void ListingMemo::Clear() {
  std::lock_guard lock(mutex_);
  empty_.clear();
}

std::size_t ListingMemo::Size() {
  std::lock_guard lock(mutex_);
  return empty_.size();
}

}  // namespace ostrel::tools
