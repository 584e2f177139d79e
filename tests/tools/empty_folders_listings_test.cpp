// The memo of listings that spares the empty-folder search a second listing per folder.
#include "tools/empty_folders_listings.h"

#include <gtest/gtest.h>
#include <memory>

#include <string_view>
#include <vector>

#include "platform/attributes.h"

#include "platform/services.h"
#include "support/scratch_folder.h"

namespace ostrel::tools {
namespace {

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
  EXPECT_TRUE(memo.List(empty, "*", entries));
  EXPECT_TRUE(memo.List(full, "*.*", entries));
  EXPECT_EQ(entries.size(), 1u);                     // the caller gets the listing unchanged
  EXPECT_TRUE(memo.List(masked, "*.log", entries));  // a masked listing says nothing
  EXPECT_FALSE(memo.List(gone, "*", entries));       // a failed one counts as empty
  EXPECT_EQ(memo.Size(), 3u);

  EXPECT_EQ(memo.Take(empty), true);
  EXPECT_EQ(memo.Take(full), false);
  EXPECT_EQ(memo.Take(masked), std::nullopt);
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
    EXPECT_TRUE(memo.List(scratch / folder, "*", entries)) << folder;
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
  EXPECT_TRUE(memo.ListFoldersAnd(
      scratch / "mixed/", [](std::string_view name) { return name == "b.txt"; }, entries));
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(memo.Take(scratch / "mixed/"), false);
}

}  // namespace
}  // namespace ostrel::tools
