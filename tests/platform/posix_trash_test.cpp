// Moves to the Trash of the user's data folder and back, through the deletion layer: the same
// refusals as a deletion, the information file written before the move, names that never
// clash, and a return that keeps the bytes and the times and never replaces anything. (The
// Trash folders at the top of other file systems are tried in tests/safety, where a test may
// mount one.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/posix/posix_file_system.h"
#include "platform/trash_info.h"
#include "support/scratch_folder.h"

namespace ostrel::platform::posix {
namespace {

using test::Exists;
using test::ReadFile;
using test::ScratchFolder;

class PosixTrashTest : public ::testing::Test {
 protected:
  PosixTrashTest() {
    const char* data = ::getenv("XDG_DATA_HOME");
    // The Trash as its real path: a data folder reached through a link is recorded resolved.
    trash_ = std::filesystem::weakly_canonical(std::string(data != nullptr ? data : "")).string() +
             "/Trash";
    std::filesystem::remove_all(trash_);
  }
  ~PosixTrashTest() override { std::filesystem::remove_all(trash_); }

  // A pass bound to the scratch folder, as a tool's pass is bound to its roots.
  DeletionOutcome Trash(const std::string& path, TrashedEntry& moved, const FileId& expected = {}) {
    DeletionPass pass(fs, {*fs.RealFolder(scratch.path())});
    return fs.TrashListedFile(path, expected, request, moved);
  }
  // Putting back is bound to the pass's roots too.
  DeletionOutcome Restore(const TrashedEntry& moved) {
    DeletionPass pass(fs, {*fs.RealFolder(scratch.path())});
    return fs.RestoreFromTrash(moved);
  }

  ScratchFolder scratch;
  SysCalls sys;
  PosixFileSystem fs{sys};
  TrashRequest request{.passId = "pass-1", .beforeMove = {}};
  std::string trash_;
};

struct timespec MTimeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mtim;
}

TEST_F(PosixTrashTest, AFileGoesToTheHomeTrashWithItsInformationWrittenFirstAndComesBackUnchanged) {
  const std::string file = scratch.MakeFile("a b/na%me\n.tmp", "contents");
  const struct timespec when { .tv_sec = 1'000'000'000, .tv_nsec = 123'456'789 };
  const struct timespec times[2] = {when, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);

  const std::string infoPath = trash_ + "/info/na%me\n.tmp.trashinfo";
  bool looked = false;
  request.beforeMove = [&](const TrashedEntry& entry) {
    // The information file is complete while the file is still in its place.
    looked = true;
    EXPECT_TRUE(Exists(file));
    EXPECT_EQ(entry.info, infoPath);
    const std::optional<TrashInfo> info = ParseTrashInfo(ReadFile(infoPath));
    EXPECT_TRUE(info.has_value());
    if (!info) return true;
    EXPECT_EQ(info->path, file);
    EXPECT_EQ(info->passId, "pass-1");
    return true;
  };
  TrashedEntry moved;
  ASSERT_TRUE(Trash(file, moved).ok());
  EXPECT_TRUE(looked);
  EXPECT_FALSE(Exists(file));
  EXPECT_EQ(moved.original, file);
  EXPECT_EQ(moved.trashed, trash_ + "/files/na%me\n.tmp");
  EXPECT_EQ(moved.size, 8);
  EXPECT_FALSE(moved.folder);
  EXPECT_EQ(ReadFile(moved.trashed), "contents");

  // As every desktop reads it: the path percent-encoded, absolute, and the local time.
  const std::string text = ReadFile(infoPath);
  EXPECT_EQ(text.rfind("[Trash Info]\n", 0), 0u) << text;
  EXPECT_NE(text.find("\nPath=" + EncodeTrashPath(file) + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("%20b/na%25me%0A.tmp"), std::string::npos) << text;
  const std::size_t date = text.find("\nDeletionDate=");
  ASSERT_NE(date, std::string::npos);
  const std::string value = text.substr(date + 14, 19);
  EXPECT_EQ(value.size(), 19u);
  EXPECT_EQ(value[4], '-');
  EXPECT_EQ(value[10], 'T');
  EXPECT_EQ(value[13], ':');
  struct stat trashSt {};
  ASSERT_EQ(::stat(trash_.c_str(), &trashSt), 0);
  EXPECT_EQ(trashSt.st_mode & 0777, 0700u);

  ASSERT_TRUE(Restore(moved).ok());
  EXPECT_EQ(ReadFile(file), "contents");
  const struct timespec back = MTimeOf(file);
  EXPECT_EQ(back.tv_sec, when.tv_sec);
  EXPECT_EQ(back.tv_nsec, when.tv_nsec);
  EXPECT_FALSE(Exists(moved.trashed));
  EXPECT_FALSE(Exists(infoPath));
}

TEST_F(PosixTrashTest, EntriesOfOneNameTakeNamesOfTheirOwnAndNoneReplacesAnother) {
  std::vector<TrashedEntry> moved(3);
  for (int i = 0; i < 3; ++i) {
    const std::string file =
        scratch.MakeFile("d" + std::to_string(i) + "/same.log", "#" + std::to_string(i));
    ASSERT_TRUE(Trash(file, moved[i]).ok());
  }
  EXPECT_EQ(moved[0].trashed, trash_ + "/files/same.log");
  EXPECT_EQ(moved[1].trashed, trash_ + "/files/same.log.2");
  EXPECT_EQ(moved[2].trashed, trash_ + "/files/same.log.3");
  // An entry in files/ without its information file keeps its name too.
  std::filesystem::remove(moved[0].info);
  TrashedEntry fourth;
  ASSERT_TRUE(Trash(scratch.MakeFile("d3/same.log", "#3"), fourth).ok());
  EXPECT_EQ(fourth.trashed, trash_ + "/files/same.log.4");
  EXPECT_EQ(ReadFile(moved[0].trashed), "#0");

  // Back: never over an entry that has the name now; the entry then stays in the Trash.
  scratch.MakeFile("d1/same.log", "new");
  EXPECT_EQ(Restore(moved[1]).reason(), KeptReason::kInTheWay);
  EXPECT_EQ(ReadFile(scratch / "d1/same.log"), "new");
  EXPECT_EQ(ReadFile(moved[1].trashed), "#1");
  EXPECT_TRUE(Exists(moved[1].info));
  // Nor into a folder that is not there (the caller makes it first), nor from a missing entry.
  std::filesystem::remove_all(scratch / "d2");
  EXPECT_FALSE(Restore(moved[2]).ok());
  EXPECT_TRUE(Exists(moved[2].trashed));
  std::filesystem::remove(moved[0].trashed);
  EXPECT_EQ(Restore(moved[0]).reason(), KeptReason::kGone);
}

TEST_F(PosixTrashTest, OnlyAnEmptyFolderGoesAndItComesBack) {
  const std::string full = scratch.MakeFile("full/f", "x");
  const std::string empty = scratch.MakeFolder("empty");
  DeletionPass pass(fs, {*fs.RealFolder(scratch.path())});
  TrashedEntry moved;
  EXPECT_FALSE(fs.TrashFolder(scratch / "full", request, moved).ok());
  EXPECT_TRUE(Exists(full));
  ASSERT_TRUE(fs.TrashFolder(empty, request, moved).ok());
  EXPECT_TRUE(moved.folder);
  EXPECT_FALSE(Exists(empty));
  ASSERT_TRUE(Restore(moved).ok());
  EXPECT_TRUE(std::filesystem::is_directory(empty));
}

// The Trash takes what a deletion takes and keeps what it keeps, for the same reason.
TEST_F(PosixTrashTest, KeepsWhatADeletionKeepsAndSaysWhy) {
  struct Case {
    const char* what;
    std::function<std::string()> make;  // the path handed over
    KeptReason reason;
    FileId expected = {};
  };
  int heldFd = -1;
  const Case cases[] = {
      {"in use",
       [&] {
         const std::string path = scratch.MakeFile("used.tmp", "u");
         heldFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
         return path;
       },
       KeptReason::kInUse},
      {"read-only",
       [&] {
         const std::string path = scratch.MakeFile("ro.tmp", "r");
         ::chmod(path.c_str(), 0444);
         return path;
       },
       KeptReason::kReadOnly},
      {"another user's",
       [&] {
         const std::string path = scratch.MakeFile("theirs.tmp", "t");
         if (::geteuid() == 0) {
           EXPECT_EQ(::lchown(path.c_str(), 4242, 4242), 0);
         }
         return path;
       },
       KeptReason::kOtherUser},
      {"protected: outside the pass's roots",
       [&] { return std::string(::getenv("HOME")) + "/.bashrc-not-in-the-roots"; },
       KeptReason::kProtectedPlace},
      {"changed since the scan", [&] { return scratch.MakeFile("swapped.tmp", "s"); },
       KeptReason::kChanged, FileId{1, 1}},
      {"the folder above changed: a folder on the way is a link now",
       [&] {
         scratch.MakeFile("real/f.tmp", "l");
         std::filesystem::create_directory_symlink(scratch / "real", scratch / "link");
         return scratch / "link/f.tmp";
       },
       KeptReason::kParentChanged},
      {"gone", [&] { return scratch / "never-made.tmp"; }, KeptReason::kGone},
  };
  bool skippedOtherUser = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.reason == KeptReason::kOtherUser && ::geteuid() != 0) {  // needs chown
      skippedOtherUser = true;
      continue;
    }
    const std::string path = c.make();
    const bool existed = Exists(path);
    TrashedEntry moved;
    EXPECT_EQ(Trash(path, moved, c.expected).reason(), c.reason);
    EXPECT_EQ(Exists(path), existed);
    EXPECT_TRUE(moved.trashed.empty());
    {
      DeletionPass pass(fs, {*fs.RealFolder(scratch.path())});
      EXPECT_EQ(fs.DeleteFile(path, c.expected).reason(), c.reason);
    }
    EXPECT_EQ(Exists(path), existed);
    if (heldFd >= 0) ::close(heldFd), heldFd = -1;
  }
  // Nothing reached the Trash, not even an information file.
  DirListing infos;
  fs.List(trash_ + "/info", "*", infos);
  EXPECT_TRUE(infos.empty());
  if (skippedOtherUser && !HasFailure()) {
    GTEST_SKIP() << "a file of another user needs root: the other refusals passed";
  }
}

TEST(TrashInfoTest, PathsSurviveTheEncodingAndAMalformedFileIsNoInformation) {
  for (const std::string& path : {std::string("/plain/path.txt"), std::string("/with space/ä%\t\n"),
                                  std::string("relative/x"), std::string("/\x01\xff")}) {
    EXPECT_EQ(DecodeTrashPath(EncodeTrashPath(path)), path);
  }
  EXPECT_EQ(EncodeTrashPath("/a b"), "/a%20b");
  EXPECT_EQ(DecodeTrashPath("%zz"), std::nullopt);
  EXPECT_EQ(DecodeTrashPath("%4"), std::nullopt);
  const TrashInfo info{.path = "/x y", .deletionDate = "2024-01-02T03:04:05", .passId = "p"};
  const std::optional<TrashInfo> back = ParseTrashInfo(TrashInfoText(info));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->path, "/x y");
  EXPECT_EQ(back->deletionDate, "2024-01-02T03:04:05");
  EXPECT_EQ(back->passId, "p");
  EXPECT_EQ(ParseTrashInfo("Path=/x\n"), std::nullopt);
}

}  // namespace
}  // namespace ostrel::platform::posix
