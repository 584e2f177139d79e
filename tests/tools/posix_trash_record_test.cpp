// The records of the passes that moved entries to the Trash, and undo, on the real file system:
// a record that stays true when the pass never finishes, folders made again, entries never put
// back over others, and the record going when nothing is left in it.
#include "tools/trash_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"
#include "support/scratch_folder.h"
#include "tools/disposal.h"

namespace ostrel::tools {
namespace {

using test::Exists;
using test::ReadFile;

class TrashRecordTest : public ::testing::Test {
 protected:
  TrashRecordTest() : state_(scratch_.MakeFolder("state")) {
    trash_ = std::string(::getenv("XDG_DATA_HOME")) + "/Trash";
    std::filesystem::remove_all(trash_);
  }
  ~TrashRecordTest() override { std::filesystem::remove_all(trash_); }

  platform::FileId IdOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  }

  test::ScratchFolder scratch_;
  std::unique_ptr<platform::FileSystem> fs_ = platform::CreateNativeServices().fileSystem;
  std::string state_;
  std::string trash_;
};

TEST_F(TrashRecordTest, TheRecordReadsBackAsWritten) {
  TrashPassRecord record;
  record.id = "20240102-030405-abcdef";
  record.time = "2024-01-02 03:04:05";
  record.finished = true;
  record.trashFolders = {"/home/u/.local/share/Trash"};
  record.entries = {{"/a\tb/c\nd", "/t/files/c\nd", "/t/info/c\nd.trashinfo", 12, false, {}, {}},
                    {"/e", "/t/files/e", "/t/info/e.trashinfo", 0, true, {}, {}}};
  record.entries[0].identity = {.device = 1, .inode = 2, .modifiedNs = 3, .owner = 4, .mode = 5};
  for (platform::TrashedEntry& entry : record.entries) entry.pass = record.id;
  record.removedFolders = {
      {"/a\tb", {}},
      {"/c",
       {.known = true, .mode = 0750, .owner = 7, .accessedNs = 1, .modifiedNs = 2'000'000'003}}};
  const std::optional<TrashPassRecord> back = ParseTrashRecord(TrashRecordText(record));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->id, record.id);
  EXPECT_EQ(back->time, record.time);
  EXPECT_TRUE(back->finished);
  EXPECT_EQ(back->trashFolders, record.trashFolders);
  EXPECT_EQ(back->entries, record.entries);
  EXPECT_EQ(back->removedFolders, record.removedFolders);
  EXPECT_EQ(back->Bytes(), 12);
  EXPECT_EQ(ParseTrashRecord("Id=x\n"), std::nullopt);
}

// A pass that stops after k moves (the program killed) leaves a record that undo completes from
// the information files of its Trash: every moved file comes back, recorded yet or not, and no
// entry of another pass is taken for one of it.
TEST_F(TrashRecordTest, APassStoppedPartWayIsUndoneWhole) {
  const std::size_t kMoves = TrashRecorder::kSyncEvery + 3;  // one flush, three after it
  std::vector<std::string> files;
  for (std::size_t i = 0; i < kMoves + 2; ++i) {
    files.push_back(scratch_.MakeFile("tree/f" + std::to_string(i) + ".tmp", std::to_string(i)));
  }
  // Another pass's entry in the same Trash.
  std::string otherId;
  {
    platform::DeletionPass pass(*fs_, {*fs_->RealFolder(scratch_ / "tree")});
    Disposal other(*fs_, state_);
    ASSERT_TRUE(other.File(files.back(), {}).ok());
    other.Finish();
    otherId = ListTrashRecords(*fs_, state_).front().id;
  }
  {
    platform::DeletionPass pass(*fs_, {*fs_->RealFolder(scratch_ / "tree")});
    TrashRecorder recorder(*fs_, state_);
    for (std::size_t i = 0; i < kMoves; ++i) {
      platform::TrashedEntry moved;
      ASSERT_TRUE(fs_->TrashListedFile(files[i], {}, recorder.Request(), moved).ok());
      if (i + 1 < kMoves) recorder.Moved(moved);  // the last move is not even told
    }
    // No Finish: the program ends here.
  }
  for (std::size_t i = 0; i < kMoves; ++i) EXPECT_FALSE(Exists(files[i]));

  const std::vector<TrashPassRecord> records = ListTrashRecords(*fs_, state_);
  ASSERT_EQ(records.size(), 2u);
  const TrashPassRecord& stopped = records[0].id == otherId ? records[1] : records[0];
  EXPECT_FALSE(stopped.finished);
  EXPECT_EQ(stopped.entries.size(), kMoves);

  const UndoResult undone = UndoTrashPass(*fs_, state_, stopped.id);
  ASSERT_TRUE(undone.found);
  EXPECT_EQ(undone.summary.deleted, kMoves);
  EXPECT_EQ(undone.summary.left, 0u);
  for (std::size_t i = 0; i < kMoves; ++i) EXPECT_EQ(ReadFile(files[i]), std::to_string(i));
  EXPECT_EQ(ReadFile(files[kMoves]), std::to_string(kMoves));  // never moved, untouched
  EXPECT_FALSE(Exists(files[kMoves + 1]));  // the other pass's, still in the Trash
  const std::vector<TrashPassRecord> after = ListTrashRecords(*fs_, state_);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].id, otherId);
}

// Undo makes again the folders the sweeps removed and the missing parents, never replaces an
// entry that has taken a name (it stays in the Trash and in the record), and the record goes
// once everything in it is back.
TEST_F(TrashRecordTest, UndoMakesTheFoldersAgainAndNeverReplaces) {
  const std::string deep = scratch_.MakeFile("tree/a/b/deep.tmp", "deep");
  const std::string taken = scratch_.MakeFile("tree/taken.tmp", "old");
  {
    platform::DeletionPass pass(*fs_, {*fs_->RealFolder(scratch_ / "tree")});
    Disposal disposal(*fs_, state_);
    ASSERT_TRUE(disposal.File(deep, IdOf(deep)).ok());
    ASSERT_TRUE(disposal.File(taken, IdOf(taken)).ok());
    for (const char* folder : {"tree/a/b", "tree/a"}) {
      ASSERT_TRUE(fs_->RemoveFolder(scratch_ / folder).ok());
      disposal.FolderRemoved(scratch_ / folder);
    }
    disposal.Finish();
  }
  scratch_.MakeFile("tree/taken.tmp", "new");

  const UndoResult first = UndoTrashPass(*fs_, state_, "");
  ASSERT_TRUE(first.found);
  EXPECT_EQ(first.summary.deleted, 1u);
  EXPECT_EQ(first.summary.bytesDone, 4);
  EXPECT_EQ(first.summary.left, 1u);
  ASSERT_EQ(first.summary.kept.size(), 1u);
  EXPECT_EQ(first.summary.kept[0].path, taken);
  EXPECT_EQ(first.summary.kept[0].reason, platform::KeptReason::kInTheWay);
  EXPECT_EQ(ReadFile(deep), "deep");
  EXPECT_EQ(ReadFile(taken), "new");

  // The record keeps the one left; once its place is free it comes back and the record goes.
  std::vector<TrashPassRecord> records = ListTrashRecords(*fs_, state_);
  ASSERT_EQ(records.size(), 1u);
  ASSERT_EQ(records[0].entries.size(), 1u);
  EXPECT_EQ(records[0].entries[0].original, taken);
  std::filesystem::remove(taken);
  const UndoResult second = UndoTrashPass(*fs_, state_, records[0].id);
  EXPECT_EQ(second.summary.deleted, 1u);
  EXPECT_EQ(ReadFile(taken), "old");
  EXPECT_TRUE(ListTrashRecords(*fs_, state_).empty());
  EXPECT_FALSE(UndoTrashPass(*fs_, state_, "").found);
  EXPECT_FALSE(UndoTrashPass(*fs_, state_, "no-such-pass").found);
}

// Nested empty folders, moved inner first as the empty-folder search lists them, come back as
// they were: the outer one first, the inner one into it.
TEST_F(TrashRecordTest, NestedFoldersComeBackInsideEachOther) {
  const std::string inner = scratch_.MakeFolder("tree/outer/inner");
  {
    platform::DeletionPass pass(*fs_, {*fs_->RealFolder(scratch_ / "tree")});
    Disposal disposal(*fs_, state_);
    ASSERT_TRUE(disposal.Folder(inner).ok());
    ASSERT_TRUE(disposal.Folder(scratch_ / "tree/outer").ok());
    disposal.Finish();
  }
  EXPECT_FALSE(Exists(scratch_ / "tree/outer"));
  const UndoResult undone = UndoTrashPass(*fs_, state_, "");
  EXPECT_EQ(undone.summary.deleted, 2u);
  EXPECT_EQ(undone.summary.left, 0u);
  EXPECT_TRUE(std::filesystem::is_directory(inner));
  // Both went back by a move: the Trash holds nothing of them.
  EXPECT_TRUE(std::filesystem::is_empty(trash_ + "/files"));
  EXPECT_TRUE(std::filesystem::is_empty(trash_ + "/info"));
}

}  // namespace
}  // namespace ostrel::tools
