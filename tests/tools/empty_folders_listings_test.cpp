// The memo of listings that spares the empty-folder search a second listing per folder.
#include "tools/empty_folders_listings.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/posix/posix_file_system.h"
#include "support/scratch_folder.h"

namespace ostrel::tools {
namespace {

TEST(ListingMemoTest, RemembersWhatFullListingsFoundOnceEach) {
  ostrel::test::ScratchFolder scratch;
  scratch.MakeFolder("empty");
  scratch.MakeFile("full/.hidden");
  scratch.MakeFile("masked/a.txt");
  platform::posix::PosixFileSystem posix;
  ListingMemo memo(posix);
  std::vector<platform::DirEntry> entries;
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

}  // namespace
}  // namespace ostrel::tools
