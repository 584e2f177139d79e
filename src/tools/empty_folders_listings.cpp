#include "tools/empty_folders_listings.h"

#include "platform/listing_mask.h"

namespace ostrel::tools {
namespace {

// Far more folders than the engine's read-ahead ever holds; reaching it means the answers are
// not being taken, and forgetting them only costs second listings.
constexpr std::size_t kMaxRemembered = 1 << 16;

}  // namespace

bool ListingMemo::List(const std::string& folder, std::string_view mask,
                       platform::DirListing& entries) {
  if (!platform::IsMatchAllMask(mask)) return Inner().List(folder, mask, entries);
  if (foldersOnly_) {
    // Every entry that is no folder is seen by name only: it makes the folder not empty.
    bool others = false;
    const bool ok = Inner().ListFoldersAnd(
        folder,
        [&](std::string_view) {
          others = true;
          return false;
        },
        entries);
    Remember(folder, !ok || (!others && entries.empty()));
    return ok;
  }
  const bool ok = Inner().List(folder, mask, entries);
  Remember(folder, !ok || entries.empty());
  return ok;
}

bool ListingMemo::ListFoldersAnd(const std::string& folder,
                                 const std::function<bool(std::string_view name)>& wanted,
                                 platform::DirListing& entries) {
  bool others = false;
  const bool ok = Inner().ListFoldersAnd(
      folder,
      [&](std::string_view name) {
        others = true;
        return wanted(name);
      },
      entries);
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
