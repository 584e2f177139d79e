// What the empty-folder search learns from the listings its walk makes anyway.
//
// The search engine lists every folder it enters, once, with every entry. The empty-folder
// search needs to know of each folder it reports whether that folder holds anything, and that
// is exactly what the folder's own listing says. ListingMemo stands between the engine and the
// file system and keeps, for each folder listed in full, whether the listing found nothing; the
// search takes the answer from here instead of listing the folder a second time.
//
// With `foldersOnly`, the memo also spares the file system the examination of every file: a full
// listing is answered with the folders alone (the other entries are counted, never examined).
// That is for a search that reports nothing but folders, such as the empty-folder search, whose
// criteria reject every entry that is not a folder anyway.
//
// Listings may come from the engine's read-ahead thread while the walk's thread asks: every call
// is safe from any thread. The memo holds only the folders that the walk has yet to pass (the
// read-ahead runs a bounded distance ahead, and the search takes each folder's answer out when
// it has passed it); as a safeguard it forgets everything past a fixed size, and the search then
// lists the folders it asks about itself.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/forwarding_file_system.h"

namespace ostrel::tools {

class ListingMemo final : public platform::ForwardingFileSystem {
 public:
  explicit ListingMemo(platform::FileSystem& inner, bool foldersOnly = false)
      : ForwardingFileSystem(inner), foldersOnly_(foldersOnly) {}

  // Whether `folder` (as the walk names it, ending with the separator) was found empty by a
  // listing since the last Take of it; a listing that failed counts as empty. nullopt when no
  // full listing of it was seen. The answer is taken out of the memo.
  std::optional<bool> Take(const std::string& folder);
  // Forgets every answer.
  void Clear();
  std::size_t Size();

  // The walk's listings go to the file system underneath, as every other call, and are
  // remembered.
  bool ListForWalk(const std::string& folder, const OpenFolder* parent,
                   const std::function<bool(std::string_view name)>& wanted,
                   platform::DirListing& entries, std::unique_ptr<OpenFolder>* keepOpen) override;

 private:
  void Remember(const std::string& folder, bool empty);

  const bool foldersOnly_;
  std::mutex mutex_;
  std::unordered_map<std::string, bool> empty_;
};

}  // namespace ostrel::tools
