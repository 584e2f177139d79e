// The memo of listings that spares the empty-folder search a second listing per folder.
#include "tools/empty_folders_listings.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include <string_view>
#include <vector>

#include "platform/attributes.h"

#include "platform/services.h"
#include "support/scratch_folder.h"

namespace ostrel::tools {
namespace {

using Wanted = std::function<bool(std::string_view name)>;

bool WalkList(ListingMemo& memo, const std::string& folder, platform::DirListing& entries,
              const Wanted& wanted = {}) {
  return memo.ListForWalk(folder, nullptr, wanted, entries, nullptr);
}

TEST(ListingMemoTest, RemembersWhatFullListingsFoundOnceEach) {
  ostrel::test::ScratchFolder scratch;
  scratch.MakeFolder("empty");
  scratch.MakeFile("full/.hidden");
  scratch.MakeFile("masked/a.txt");
  std::unique_ptr<platform::FileSystem> posixOwner = platform::CreateNativeFileSystem();
  platform::FileSystem& posix = *posixOwner;
  ListingMemo memo(posix);
  platform::DirListing entries;
  const std::string empty = scratch / "empty/", full = scratch / "full/",
                    masked = scratch / "masked/", gone = scratch / "gone/";
  EXPECT_TRUE(WalkList(memo, empty, entries));
  EXPECT_TRUE(WalkList(memo, full, entries));
  EXPECT_EQ(entries.size(), 1u);  // the caller gets the listing unchanged
  // A listing of wanted names sees the others too: the folder is not empty.
  EXPECT_TRUE(WalkList(memo, masked, entries,
                       [](std::string_view name) { return name.ends_with(".log"); }));
  EXPECT_TRUE(entries.empty());
  EXPECT_FALSE(WalkList(memo, gone, entries));  // a failed one counts as empty
  EXPECT_EQ(memo.Size(), 4u);
  // Other listings are passed on and not remembered.
  EXPECT_TRUE(memo.List(full, "*", entries));
  EXPECT_EQ(memo.Size(), 4u);

  EXPECT_EQ(memo.Take(empty), true);
  EXPECT_EQ(memo.Take(full), false);
  EXPECT_EQ(memo.Take(masked), false);
  EXPECT_EQ(memo.Take(gone), true);
  EXPECT_EQ(memo.Take(empty), std::nullopt);  // taken out
  EXPECT_EQ(memo.Size(), 0u);
}

TEST(ListingMemoTest, FoldersOnlyListingsCountTheFilesWithoutListingThem) {
  ostrel::test::ScratchFolder scratch;
  scratch.MakeFolder("empty");
  scratch.MakeFile("hidden-file/.x");
  scratch.MakeFile("mixed/b.txt");
  scratch.MakeFolder("mixed/a");
  scratch.MakeFolder("only-folder/sub");
  std::unique_ptr<platform::FileSystem> posixOwner = platform::CreateNativeFileSystem();
  platform::FileSystem& posix = *posixOwner;
  ListingMemo memo(posix, /*foldersOnly=*/true);
  platform::DirListing entries;
  for (const char* folder : {"empty/", "hidden-file/", "mixed/", "only-folder/"}) {
    EXPECT_TRUE(WalkList(memo, scratch / folder, entries)) << folder;
    for (const auto& entry : entries) {
      EXPECT_NE(entry.attributes & platform::kAttrDirectory, 0u) << entry.name;
    }
  }
  EXPECT_EQ(entries.size(), 1u);  // "only-folder" holds "sub"
  EXPECT_EQ(memo.Take(scratch / "empty/"), true);
  EXPECT_EQ(memo.Take(scratch / "hidden-file/"), false);
  EXPECT_EQ(memo.Take(scratch / "mixed/"), false);
  EXPECT_EQ(memo.Take(scratch / "only-folder/"), false);

  // A listing for a walk with wanted names is passed on, and remembered too.
  EXPECT_TRUE(WalkList(memo, scratch / "mixed/", entries,
                       [](std::string_view name) { return name == "b.txt"; }));
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(memo.Take(scratch / "mixed/"), false);
}

}  // namespace
}  // namespace ostrel::tools
