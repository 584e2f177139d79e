// Moving to the Trash and putting back, attacked: folders swapped for links, a Trash emptied
// and refilled elsewhere, a shared Trash arranged by another user, huge records, a home reached
// through a link, a record that cannot be written, the Trash taken for junk, "\" in names,
// records other users could read, clocks in other time zones, one name a thousand times, names
// of 255 bytes, and a pass killed half-way. Each test snapshots what lies outside the pass and
// checks that undo puts back the same bytes with the same times, or nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/path.h"
#include "platform/protected_places.h"
#include "platform/services.h"
#include "platform/test_env.h"
#include "platform/trash_info.h"
#include "safety/clean_process.h"
#include "support/posix_child_process.h"
#include "support/scratch_folder.h"
#include "tools/disposal.h"
#include "tools/empty_folder_sweep.h"
#include "tools/full_clear_search.h"
#include "tools/trash_emptying.h"
#include "tools/trash_record.h"

namespace ostrel::safety {
namespace {

using platform::KeptReason;
using test::Exists;
using test::ReadFile;

std::string Real(const std::string& path) {
  return std::filesystem::weakly_canonical(path).string();
}

std::int64_t MTimeNs(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec;
}

// Every entry below `folder` with its bytes (or "<dir>", or its link target) and times.
// One line per entry, sorted by path: the file system's own order of a folder (tmpfs gives the
// newest first) says nothing.
std::string Snapshot(const std::string& folder) {
  std::vector<std::string> lines;
  if (!std::filesystem::exists(folder)) return {};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string path = entry.path().string();
    std::string line = path + " ";
    if (entry.is_symlink()) {
      line += "-> " + std::filesystem::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      line += "<dir>";
    } else {
      line += ReadFile(path) + " " + std::to_string(MTimeNs(path));
    }
    lines.push_back(line + "\n");
  }
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

class TrashUndoAttackTest : public ::testing::Test {
 protected:
  TrashUndoAttackTest() { std::filesystem::create_directories(data_); }

  // One pass that moves `files` to the Trash, bound to `root`; its id.
  std::string Pass(const std::string& root, const std::vector<std::string>& files,
                   platform::FileSystem* fs = nullptr) {
    platform::FileSystem& on = fs != nullptr ? *fs : *fs_;
    const std::string real = *on.RealFolder(root);
    platform::DeletionPass pass(on, {real});
    tools::Disposal disposal(on, state_, {real});
    for (const std::string& file : files) EXPECT_TRUE(disposal.File(file, {}).ok()) << file;
    disposal.Finish();
    return disposal.UndoablePass().value_or("");
  }
  tools::UndoResult Undo(const std::string& id = "") {
    return tools::UndoTrashPass(*fs_, state_, id);
  }
  std::vector<std::string> TrashEntries() {
    std::vector<std::string> names;
    for (const char* sub : {"/files", "/info"}) {
      if (!std::filesystem::exists(trash_ + sub)) continue;
      for (const auto& entry : std::filesystem::directory_iterator(trash_ + sub)) {
        names.push_back(std::string(sub + 1) + "/" + entry.path().filename().string());
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  test::ScratchFolder scratch_;
  const std::string data_ = scratch_ / "data";
  test::EnvOverride dataHome_{"XDG_DATA_HOME", data_};
  const std::string state_ = scratch_ / "state";
  std::unique_ptr<platform::FileSystem> fs_ = platform::CreateNativeServices().fileSystem;
  const std::string trash_ = Real(data_) + "/Trash";
};

// 1. Undo makes no folder through a link, nor through "..", nor above the pass's root.
TEST_F(TrashUndoAttackTest, UndoMakesNoFolderThroughALinkOrAbove) {
  const std::string file = scratch_.MakeFile("tree/sub/a.tmp", "a");
  scratch_.MakeFolder("outside");
  const std::string id = Pass(scratch_ / "tree", {file});
  std::filesystem::remove_all(scratch_ / "tree/sub");
  std::filesystem::create_directory_symlink(scratch_ / "outside", scratch_ / "tree/sub");
  const std::string before = Snapshot(scratch_ / "outside");
  const tools::UndoResult undone = Undo(id);
  ASSERT_EQ(undone.summary.kept.size(), 1u);
  EXPECT_EQ(undone.summary.kept[0].reason, KeptReason::kParentChanged);
  EXPECT_EQ(Snapshot(scratch_ / "outside"), before);
  EXPECT_EQ(ReadFile(trash_ + "/files/a.tmp"), "a");

  // An unfinished record of an earlier version whose information file leads out with "..".
  const std::string oldId = "20240101-000000-000-abcd";
  std::filesystem::create_directories(state_ + "/trash-passes");
  std::ofstream(state_ + "/trash-passes/" + oldId + ".record")
      << "[Trash pass]\nId=" << oldId
      << "\nTime=2024-01-01 00:00:00\nFinished=0\nTrash=" << platform::EncodeTrashPath(trash_)
      << "\n";
  std::ofstream(trash_ + "/files/x.tmp") << "x";
  std::ofstream(trash_ + "/info/x.tmp.trashinfo")
      << platform::TrashInfoText({.path = scratch_ / "tree/a/b/../../../made/x.tmp",
                                  .deletionDate = "2024-01-01T00:00:00",
                                  .passId = oldId});
  const tools::UndoResult dotted = Undo(oldId);
  EXPECT_EQ(dotted.summary.deleted, 0u);
  EXPECT_FALSE(Exists(scratch_ / "made"));
  EXPECT_FALSE(Exists(scratch_ / "tree/a"));
  EXPECT_EQ(ReadFile(trash_ + "/files/x.tmp"), "x");
}

// 2. Undo puts back the entry its pass moved and nothing that took its name in the Trash since;
// two undos of one pass at once put each entry back once.
TEST_F(TrashUndoAttackTest, UndoPutsBackOnlyWhatThePassMoved) {
  const std::string x = scratch_.MakeFile("X/a.tmp", "from X");
  const std::string y = scratch_.MakeFile("Y/a.tmp", "from Y");
  const std::string passA = Pass(scratch_.path(), {x});
  // The Trash is emptied elsewhere, and another pass takes the same name.
  std::filesystem::remove(trash_ + "/files/a.tmp");
  std::filesystem::remove(trash_ + "/info/a.tmp.trashinfo");
  const std::string passB = Pass(scratch_.path(), {y});
  ASSERT_EQ(ReadFile(trash_ + "/files/a.tmp"), "from Y");
  const tools::UndoResult undoA = Undo(passA);
  ASSERT_EQ(undoA.summary.kept.size(), 1u);
  EXPECT_EQ(undoA.summary.kept[0].reason, KeptReason::kChangedInTrash);
  EXPECT_FALSE(Exists(x));
  EXPECT_EQ(Undo(passB).summary.deleted, 1u);
  EXPECT_EQ(ReadFile(y), "from Y");

  std::vector<std::string> files;
  for (int i = 0; i < 200; ++i) {
    files.push_back(scratch_.MakeFile("many/f" + std::to_string(i) + ".tmp", std::to_string(i)));
  }
  const std::string many = Pass(scratch_ / "many", files);
  std::unique_ptr<platform::FileSystem> otherFs = platform::CreateNativeServices().fileSystem;
  tools::UndoResult first;
  tools::UndoResult second;
  std::thread other([&] { second = tools::UndoTrashPass(*otherFs, state_, many); });
  first = Undo(many);
  other.join();
  EXPECT_EQ(first.summary.deleted + second.summary.deleted, files.size());
  EXPECT_TRUE(first.summary.kept.empty() && second.summary.kept.empty());
  for (int i = 0; i < 200; ++i) EXPECT_EQ(ReadFile(files[i]), std::to_string(i));
  for (const tools::TrashPassRecord& record : tools::ListTrashRecords(*fs_, state_)) {
    EXPECT_NE(record.id, many);  // gone with its last entry; pass A's stays, with its entry
  }
}

// A record edited to name, as the moved entry, a file outside the Trash's files/ folder (here
// another name of the very file the pass moved, so that its identity matches): undo takes
// nothing from there, and the file stays where it is.
TEST_F(TrashUndoAttackTest, UndoTakesNothingFromOutsideATrashFilesFolder) {
  const std::string file = scratch_.MakeFile("tree/a.tmp", "moved");
  const std::string id = Pass(scratch_ / "tree", {file});
  ASSERT_FALSE(id.empty());
  const std::string outside = scratch_ / "outside/a.tmp";
  std::filesystem::create_directories(scratch_ / "outside");
  ASSERT_EQ(::link((trash_ + "/files/a.tmp").c_str(), outside.c_str()), 0);
  const std::string recordPath = state_ + "/trash-passes/" + id + ".record";
  std::string record = ReadFile(recordPath);
  const std::string moved = "\t" + trash_ + "/files/a.tmp\t";
  const std::size_t at = record.find(moved);
  ASSERT_NE(at, std::string::npos) << record;
  record.replace(at, moved.size(), "\t" + outside + "\t");
  std::ofstream(recordPath, std::ios::trunc) << record;

  const tools::UndoResult undo = Undo(id);
  EXPECT_EQ(undo.summary.deleted, 0u);
  EXPECT_EQ(undo.summary.kept.size(), 1u);
  EXPECT_FALSE(Exists(file));
  EXPECT_EQ(ReadFile(outside), "moved");
  EXPECT_EQ(ReadFile(trash_ + "/files/a.tmp"), "moved");
}

// 4. A record of many megabytes (long paths, many files) is read whole.
TEST_F(TrashUndoAttackTest, ARecordOfManyMegabytesIsListed) {
  std::filesystem::create_directories(state_ + "/trash-passes");
  const std::string id = "20250101-000000-000Z-0001";
  std::ofstream record(state_ + "/trash-passes/" + id + ".record");
  record << "[Trash pass]\nVersion=2\nId=" << id << "\nTime=2025-01-01 00:00:00\n";
  const std::string folder = "/" + std::string(1500, 'd');
  for (int i = 0; i < 3000; ++i) {
    record << "Entry=" << folder << "/f" << i << "\t" << trash_ << "/files/f" << i << "\t" << trash_
           << "/info/f" << i << ".trashinfo\t1\t0\t1\t" << i + 1 << "\t0\t0\t33188\n";
  }
  record << "Finished=1\n";
  record.close();
  ASSERT_GT(std::filesystem::file_size(state_ + "/trash-passes/" + id + ".record"),
            platform::kMaxSettingsFileBytes);
  const std::vector<tools::TrashPassRecord> records = tools::ListTrashRecords(*fs_, state_);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].entries.size(), 3000u);
}

// 5. A home reached through a link: the Trash is recorded as its real path and undo finds it.
TEST_F(TrashUndoAttackTest, AHomeReachedThroughALinkIsUndone) {
  scratch_.MakeFolder("var/home/data");
  std::filesystem::create_directory_symlink(scratch_ / "var/home", scratch_ / "home");
  test::EnvOverride linked("XDG_DATA_HOME", scratch_ / "home/data");
  const std::string file = scratch_.MakeFile("tree/f.tmp", "f");
  const std::string id = Pass(scratch_ / "tree", {file});
  EXPECT_TRUE(Exists(Real(scratch_ / "var/home/data") + "/Trash/files/f.tmp"));
  const tools::UndoResult undone = Undo(id);
  EXPECT_EQ(undone.summary.deleted, 1u);
  EXPECT_TRUE(undone.summary.kept.empty());
  EXPECT_EQ(ReadFile(file), "f");
}

// 6. No record, no move.
TEST_F(TrashUndoAttackTest, APassWhoseRecordCannotBeWrittenMovesNothing) {
  const std::string blocker = scratch_.MakeFile("blocker", "a file where a folder should be");
  const std::string file = scratch_.MakeFile("tree/f.tmp", "f");
  const std::string root = *fs_->RealFolder(scratch_ / "tree");
  platform::DeletionPass pass(*fs_, {root});
  tools::Disposal disposal(*fs_, blocker + "/state", {root});
  EXPECT_EQ(disposal.File(file, {}).reason(), KeptReason::kNoRecord);
  disposal.Finish();
  EXPECT_EQ(ReadFile(file), "f");
  EXPECT_EQ(disposal.UndoablePass(), std::nullopt);
  EXPECT_TRUE(TrashEntries().empty());
}

// 7. What lies in the Trash is no junk: no pass but one that empties that Trash deletes in it,
// no pass moves it to the Trash again, and emptying deletes an information file only with its
// entry.
TEST_F(TrashUndoAttackTest, TheTrashIsNeverJunk) {
  const std::string file = scratch_.MakeFile("tree/h.tmp", "h");
  Pass(scratch_ / "tree", {file});
  const std::string trashed = trash_ + "/files/h.tmp";
  ASSERT_TRUE(Exists(trashed));
  {
    platform::DeletionPass pass(*fs_, {Real(scratch_.path()) + "/"});
    EXPECT_EQ(fs_->DeleteFile(trashed).reason(), KeptReason::kProtectedPlace);
    tools::Disposal disposal(*fs_, state_, {Real(scratch_.path()) + "/"});
    EXPECT_EQ(disposal.File(trashed, {}).reason(), KeptReason::kProtectedPlace);
  }
  const std::vector<std::string> filters = tools::TrashExclusionFilters();
  EXPECT_NE(std::find(filters.begin(), filters.end(), trash_ + "/*"), filters.end());

  // Emptying: a trashed folder's information file waits for the folder to go, and the
  // folder sizes the Trash keeps forget what went.
  std::ofstream(trash_ + "/directorysizes") << "1 2 h.tmp\n5 6 gone%20dir\n";
  std::filesystem::create_directories(trash_ + "/files/folder/sub");
  std::ofstream(trash_ + "/files/folder/sub/held") << "held";
  std::ofstream(trash_ + "/info/folder.trashinfo") << platform::TrashInfoText(
      {.path = "/x/folder", .deletionDate = "2024-01-01T00:00:00", .passId = ""});
  tools::EmptyFolderSweep sweep(*fs_, {});
  tools::TrashEmptying emptying(platform::CurrentTrashFolders());
  {
    platform::DeletionPass pass(*fs_, {trash_ + "/files/", trash_ + "/info/"});
    EXPECT_EQ(emptying.Delete(*fs_, sweep, trash_ + "/info/folder.trashinfo", {}).reason(),
              KeptReason::kProtectedPlace);  // its folder still holds a file
    EXPECT_TRUE(emptying.Delete(*fs_, sweep, trash_ + "/files/folder/sub/held", {}).ok());
    sweep.FileDeleted(trash_ + "/files/folder/sub/");  // as Quick clear tells its sweep
    EXPECT_TRUE(emptying.Delete(*fs_, sweep, trash_ + "/info/folder.trashinfo", {}).ok());
    EXPECT_FALSE(Exists(trash_ + "/files/folder"));
    EXPECT_TRUE(emptying.Delete(*fs_, sweep, trashed, {}).ok());
    EXPECT_TRUE(emptying.Delete(*fs_, sweep, trash_ + "/info/h.tmp.trashinfo", {}).ok());
  }
  emptying.UpdateDirectorySizes(*fs_);
  EXPECT_EQ(ReadFile(trash_ + "/directorysizes"), "");
}

// 8. "\" is an ordinary character of a name.
TEST_F(TrashUndoAttackTest, BackslashesAreOrdinaryCharacters) {
  std::vector<std::string> files;
  for (int i = 0; i < 40; ++i) {
    files.push_back(scratch_.MakeFile("tree/d" + std::to_string(i) + "/back\\slash.tmp", "b"));
  }
  files.push_back(scratch_.MakeFile("tree/sub\\dir\\x.tmp", "x"));
  const std::string id = Pass(scratch_ / "tree", files);
  const tools::UndoResult undone = Undo(id);
  EXPECT_EQ(undone.summary.deleted, files.size());
  EXPECT_EQ(undone.summary.left, 0u);
  for (const std::string& file : files) EXPECT_TRUE(Exists(file)) << file;
  EXPECT_FALSE(Exists(scratch_ / "tree/sub\\dir"));
}

// 9. Records are the user's alone.
TEST_F(TrashUndoAttackTest, RecordsAreReadableByTheirUserAlone) {
  std::filesystem::create_directories(state_ + "/trash-passes");
  ::chmod((state_ + "/trash-passes").c_str(), 0755);  // as an earlier version made it
  const std::string id = Pass(scratch_ / "tree", {scratch_.MakeFile("tree/salary offer.tmp")});
  struct stat folder {};
  struct stat record {};
  ASSERT_EQ(::stat((state_ + "/trash-passes").c_str(), &folder), 0);
  ASSERT_EQ(::stat((state_ + "/trash-passes/" + id + ".record").c_str(), &record), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(record.st_mode & 0777, 0600u);
}

// 10. "The last pass" is the last one run, whatever the time zone of each, and records of an
// earlier version (local-time ids) take their place by their time.
TEST_F(TrashUndoAttackTest, TheLastPassIsTheLastRunInAnyTimeZone) {
  std::string ahead;
  {
    test::EnvOverride tz("TZ", "UTC-14");
    ::tzset();
    ahead = Pass(scratch_ / "t1", {scratch_.MakeFile("t1/a.tmp")});
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::string behind;
  {
    test::EnvOverride tz("TZ", "UTC+12");
    ::tzset();
    behind = Pass(scratch_ / "t2", {scratch_.MakeFile("t2/b.tmp")});
  }
  ::tzset();
  const std::vector<tools::TrashPassRecord> records = tools::ListTrashRecords(*fs_, state_);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].id, ahead);
  EXPECT_EQ(records[1].id, behind);
  EXPECT_EQ(Undo().id, behind);

  // An earlier version's record from 2024 sorts before both; one from the far future after.
  for (const char* old : {"20240101-120000-000-aaaa", "29990101-120000-000-bbbb"}) {
    std::ofstream(state_ + "/trash-passes/" + old + ".record")
        << "[Trash pass]\nId=" << old << "\nTime=x\nFinished=1\nEntry=/x\t/t/files/x\t/t/info/"
        << "x.trashinfo\t1\t0\n";
  }
  const std::vector<tools::TrashPassRecord> all = tools::ListTrashRecords(*fs_, state_);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].id, "20240101-120000-000-aaaa");
  EXPECT_EQ(all[1].id, ahead);
  EXPECT_EQ(all[2].id, "29990101-120000-000-bbbb");
}

// 11 and 13. One name a thousand times and more, and names too long for their information file.
TEST_F(TrashUndoAttackTest, RepeatedAndLongNamesAllGoAndComeBack) {
  std::vector<std::string> files;
  for (int i = 0; i < 1100; ++i) {
    files.push_back(
        scratch_.MakeFile("tree/d" + std::to_string(i) + "/same.tmp", std::to_string(i)));
  }
  std::string longName;
  while (longName.size() < 246) longName += "\xC3\xA4";  // "ä", two bytes each
  longName += ".tmp";                                    // 250 bytes
  files.push_back(scratch_.MakeFile("tree/" + longName, "long"));
  files.push_back(scratch_.MakeFile("tree/x/" + longName, "long 2"));
  const std::string id = Pass(scratch_ / "tree", files);
  EXPECT_EQ(TrashEntries().size(), 2 * files.size());
  for (const auto& entry : std::filesystem::directory_iterator(trash_ + "/info")) {
    EXPECT_LE(entry.path().filename().string().size(), 255u);
  }
  const tools::UndoResult undone = Undo(id);
  EXPECT_EQ(undone.summary.deleted, files.size());
  for (int i = 0; i < 1100; ++i) EXPECT_EQ(ReadFile(files[i]), std::to_string(i));
  EXPECT_EQ(ReadFile(files[1100]), "long");
  EXPECT_EQ(ReadFile(files[1101]), "long 2");
  EXPECT_TRUE(TrashEntries().empty());
}

TEST(TrashNameTest, NamesTooLongForTheirInformationFileAreShortenedKeepingTheExtension) {
  EXPECT_EQ(platform::TrashNameFor("a.tmp", 1), "a.tmp");
  EXPECT_EQ(platform::TrashNameFor("a.tmp", 7), "a.tmp.7");
  std::string name;
  while (name.size() < 250) name += "\xC3\xA4";
  const std::string shortened = platform::TrashNameFor(name + ".log", 3);
  EXPECT_LE(shortened.size(), platform::kMaxTrashNameBytes);
  EXPECT_TRUE(shortened.ends_with("~3.log")) << shortened;
  // No character cut in two: the stem is whole two-byte characters.
  EXPECT_EQ((shortened.size() - 6) % 2, 0u);
  EXPECT_NE(platform::TrashNameFor(name, 1), platform::TrashNameFor(name, 2));
}

// 14. A pass killed between an entry's information file and its move: undo puts back what
// moved, and the phantom information file goes.
TEST_F(TrashUndoAttackTest, APassKilledHalfWayLeavesNoPhantom) {
  std::vector<std::string> files;
  for (int i = 0; i < 8; ++i) {
    files.push_back(scratch_.MakeFile("tree/f" + std::to_string(i) + ".tmp", std::to_string(i)));
  }
  const std::string before = Snapshot(scratch_ / "tree");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string root = *fs_->RealFolder(scratch_ / "tree");
    platform::DeletionPass pass(*fs_, {root});
    tools::TrashRecorder recorder(*fs_, state_, {root});
    recorder.Ready();
    platform::TrashRequest request = recorder.Request();
    int seen = 0;
    request.beforeMove = [&, hook = request.beforeMove](const platform::TrashedEntry& entry) {
      const bool named = hook(entry);
      if (++seen == 6) ::kill(::getpid(), SIGKILL);  // the sixth never moves
      return named;
    };
    for (const std::string& file : files) {
      platform::TrashedEntry moved;
      fs_->TrashListedFile(file, {}, request, moved);
    }
    ::_exit(0);
  }
  EXPECT_EQ(test::WaitForChild(child), -1);  // killed
  EXPECT_TRUE(Exists(files[5]));
  EXPECT_TRUE(Exists(trash_ + "/info/f5.tmp.trashinfo"));
  const tools::UndoResult undone = Undo();
  EXPECT_EQ(undone.summary.left, 0u);
  EXPECT_EQ(Snapshot(scratch_ / "tree"), before);
  EXPECT_TRUE(TrashEntries().empty());
}

// 16. Folders a pass removed come back with their mode and times.
TEST_F(TrashUndoAttackTest, RemovedFoldersComeBackAsTheyWere) {
  const std::string file = scratch_.MakeFile("tree/kept/deep/f.tmp", "f");
  const std::string deep = scratch_ / "tree/kept/deep";
  ASSERT_EQ(::chmod(deep.c_str(), 0750), 0);
  const struct timespec when[2] = {{.tv_sec = 1'000'000'000, .tv_nsec = 5},
                                   {.tv_sec = 1'100'000'000, .tv_nsec = 7}};
  const std::string root = *fs_->RealFolder(scratch_ / "tree");
  std::string id;
  {
    platform::DeletionPass pass(*fs_, {root});
    tools::Disposal disposal(*fs_, state_, {root});
    ASSERT_TRUE(disposal.File(file, {}).ok());
    ASSERT_EQ(::utimensat(AT_FDCWD, deep.c_str(), when, 0), 0);
    disposal.FolderRemoving(deep);
    ASSERT_TRUE(fs_->RemoveFolder(deep).ok());
    disposal.FolderRemoved(deep);
    disposal.Finish();
    id = *disposal.UndoablePass();
  }
  ASSERT_FALSE(Exists(deep));
  EXPECT_EQ(Undo(id).summary.deleted, 1u);
  struct stat st {};
  ASSERT_EQ(::stat(deep.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  EXPECT_EQ(st.st_mtim.tv_sec, when[1].tv_sec);
  EXPECT_EQ(st.st_mtim.tv_nsec, when[1].tv_nsec);
  EXPECT_EQ(ReadFile(file), "f");
}

// trash-cli, a real client of the Trash: it lists exactly what a pass moved, and nothing once
// undo put it back.
TEST_F(TrashUndoAttackTest, TrashCliSeesThePassAndThenNothing) {
  if (::system("command -v trash-list >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "trash-cli (trash-list) is not installed";
  }
  // trash-list reads the home Trash of $XDG_DATA_HOME (and every drive's): the lines of this
  // test's files.
  const auto list = [&] {
    std::string out;
    if (FILE* pipe = ::popen("trash-list 2>/dev/null", "r")) {
      char buffer[4096];
      while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) {
        out.append(buffer, count);
      }
      ::pclose(pipe);
    }
    std::string ours;
    std::size_t start = 0;
    while (start < out.size()) {
      const std::size_t end = out.find('\n', start);
      const std::string line = out.substr(start, end - start);
      if (line.find(Real(scratch_.path()) + "/") != std::string::npos) ours += line + "\n";
      start = end == std::string::npos ? out.size() : end + 1;
    }
    return ours;
  };
  const std::string a = scratch_.MakeFile("tree/a.tmp", "a");
  const std::string b = scratch_.MakeFile("tree/b c.tmp", "b");
  const std::string id = Pass(scratch_ / "tree", {a, b});
  const std::string listed = list();
  EXPECT_NE(listed.find(" " + Real(a) + "\n"), std::string::npos) << listed;
  EXPECT_NE(listed.find(" " + Real(b) + "\n"), std::string::npos) << listed;
  EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 2) << listed;
  Undo(id);
  EXPECT_EQ(list(), "");
}

}  // namespace
}  // namespace ostrel::safety
