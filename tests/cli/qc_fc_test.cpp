// `ostrel-clean qc` and `ostrel-clean fc`, run over trees in a scratch folder: in-process with
// special folders and drives that point there, and once as the built program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/in_process_run.h"
#include "cli/listing_end.h"
#include "fsutil/fakes.h"
#include "platform/path.h"
#include "support/build_paths.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

#ifdef _WIN32
#include "platform/win32/windows_api.h"
#endif

namespace ostrel::cli {
namespace {

using ostrel::test::Exists;

using ostrel::test::Outcome;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class QcFcCommandTest : public ::testing::Test {
 protected:
  QcFcCommandTest() {
    config_ = scratch_.MakeFolder("config");
    auto folders = std::make_unique<fsutil::test::FakeSpecialFolders>();
    folders->temp = scratch_.MakeFolder("tmp") + platform::kPathSeparator;
    folders->systemTemp = scratch_.MakeFolder("vartmp") + platform::kPathSeparator;
    folders->userValues["Cache"] = scratch_.MakeFolder("cache");
    services_.specialFolders = std::move(folders);
    services_.drives = std::make_unique<fsutil::test::FakeDrives>(
        std::vector<platform::DriveRoot>{{scratch_ / "fixed", platform::DriveKind::kFixed},
                                         {scratch_ / "stick", platform::DriveKind::kRemovable}});
    auto shell = std::make_unique<fsutil::test::FakeShell>();
    shell->typeName = "Some type";
    services_.shell = std::move(shell);
  }

  Outcome Run(std::vector<std::string> args) {
    return ostrel::test::RunWithConfig(services_, config_, std::move(args));
  }

  std::string Row(const std::string& relativeFolder, const std::string& name,
                  const std::string& size) {
    return name + "\t" + scratch_ / relativeFolder + platform::kPathSeparator + "\tSome type\t" +
           size;
  }

  ostrel::test::ScratchFolder scratch_;
  platform::Services services_ = platform::CreateNativeServices();
  std::string config_;
};

TEST_F(QcFcCommandTest, QcListsTheRowsAndTotalsAndDeletesOnlyWhenAsked) {
  scratch_.MakeFile("tmp/a.tmp", "12345");
  scratch_.MakeFile("tmp/desktop.ini", "x");
  scratch_.MakeFile("tmp/sub/b.dat", "1");
  scratch_.MakeFile("vartmp/c.log", "22");
  scratch_.MakeFile("cache/app/d.bin", "333");
  const Outcome preview = Run({"qc"});
  EXPECT_EQ(preview.status, 0);
  EXPECT_EQ(preview.err, "");
  EXPECT_EQ(Lines(preview.out), (std::vector<std::string>{
                                    Row("tmp", "a.tmp", "5 b"), Row("tmp/sub", "b.dat", "1 b"),
                                    Row("vartmp", "c.log", "2 b"), Row("cache/app", "d.bin", "3 b"),
                                    "Total files: 4. Total size: 11 b"}));
  EXPECT_TRUE(Exists(scratch_ / "tmp/a.tmp"));

  const Outcome deleted = Run({"qc", "--delete"});
  EXPECT_EQ(deleted.status, 0);
  EXPECT_EQ(Lines(deleted.out).back(), "Deleted 4 files, 0 left; 11 bytes freed.");
  for (const char* gone : {"tmp/a.tmp", "tmp/sub", "vartmp/c.log", "cache/app"}) {
    EXPECT_FALSE(Exists(scratch_ / gone)) << gone;
  }
  for (const char* kept : {"tmp/desktop.ini", "tmp", "vartmp", "cache"}) {
    EXPECT_TRUE(Exists(scratch_ / kept)) << kept;
  }
  EXPECT_FALSE(Exists(scratch_ / "config/Config.ini"));  // the command never writes it
}

// "Trash" empties what the trash holds and keeps its folders; "Recent" also deletes the list of
// recent files, and nothing else of the folder that holds it.
TEST_F(QcFcCommandTest, QcEmptiesTheTrashAndTheListOfRecentFiles) {
  auto* folders = static_cast<fsutil::test::FakeSpecialFolders*>(services_.specialFolders.get());
  folders->userValues["Trash"] = scratch_ / "data/Trash";
  folders->userValues["Recent File List"] = scratch_ / "data/recently-used.xbel";
  folders->userValues["Recent"] = scratch_.MakeFolder("data/RecentDocuments");
  const std::vector<std::string> listed = {
      scratch_.MakeFile("data/Trash/files/old.txt", "1"),
      scratch_.MakeFile("data/Trash/files/dir/inner.txt", "22"),
      scratch_.MakeFile("data/Trash/info/old.txt.trashinfo", "[Trash Info]\n"),
      scratch_.MakeFile("data/Trash/info/dir.trashinfo", "[Trash Info]\n"),
      scratch_.MakeFile("data/RecentDocuments/doc.desktop", "d"),
      scratch_.MakeFile("data/recently-used.xbel", "<xbel/>"),
  };
  const std::vector<std::string> kept = {
      scratch_.MakeFile("data/Trash/directorysizes", "0"),
      scratch_.MakeFile("data/keep.txt", "k"),
      scratch_.MakeFile("data/other/recently-used.xbel", "x"),
  };
  const std::string all = "[QC]\nTempDir=0\nWindowsTempDir=0\nCache=0\nHistory=0\nCookies=0\n";
  // Trash is off unless chosen.
  scratch_.MakeFile("config/Config.ini", all + "Recent=0\n");
  EXPECT_EQ(Run({"qc", "--null"}).out, "");
  scratch_.MakeFile("config/Config.ini", all + "Recent=1\nTrash=1\n");
  const Outcome preview = Run({"qc", "--null"});
  EXPECT_EQ(preview.status, 0) << preview.err;
  std::vector<std::string> paths;
  for (std::size_t start = 0, end; (end = preview.out.find('\0', start)) != std::string::npos;
       start = end + 1) {
    paths.push_back(preview.out.substr(start, end - start));
  }
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> expected = listed;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(paths, expected);

  // The JSON summary counts the rows as listed, though the deletion empties the list.
  const Outcome deleted = Run({"qc", "--delete", "--json"});
  EXPECT_EQ(deleted.status, 0) << deleted.err;
  EXPECT_EQ(Lines(deleted.out).size(), 7u);
  EXPECT_EQ(
      Lines(deleted.out).back(),
      R"({"summary":true,"rows":6,"bytes":37,"deleted":6,"left":0,"bytes_done":37,"bytes_left":0,"to_trash":false})");
  for (const std::string& path : listed) EXPECT_FALSE(Exists(path)) << path;
  EXPECT_FALSE(Exists(scratch_ / "data/Trash/files/dir"));
  for (const std::string& path : kept) EXPECT_TRUE(Exists(path)) << path;
  for (const char* folder :
       {"data/Trash", "data/Trash/files", "data/Trash/info", "data/RecentDocuments"}) {
    EXPECT_TRUE(Exists(scratch_ / folder)) << folder;
  }
}

TEST_F(QcFcCommandTest, QcFollowsTheSettingsAndTheLanguage) {
  scratch_.MakeFile("config/Config.ini",
                    "[Main]\nLang=Test\n[QC]\nTempDir=0\nWindowsTempDir=0\nCache=1\n");
  scratch_.MakeFile("tmp/a.tmp");
  scratch_.MakeFile("cache/b.bin", "xy");
  const std::string before = ostrel::test::ReadFile(scratch_ / "config/Config.ini");
  const Outcome outcome = Run({"qc"});
  EXPECT_EQ(outcome.status, 0);
  ASSERT_EQ(Lines(outcome.out).size(), 2u);
  EXPECT_EQ(Lines(outcome.out)[0], Row("cache", "b.bin", "2 b"));
  EXPECT_EQ(Lines(outcome.out)[1], "Total files: 1. Total size: 2 b");
  EXPECT_EQ(ostrel::test::ReadFile(scratch_ / "config/Config.ini"), before);

  scratch_.MakeFile("config/Config.ini",
                    "[QC]\nTempDir=0\nWindowsTempDir=0\nCache=0\nHistory=0\nCookies=0\nRecent=0\n");
  const Outcome nothing = Run({"qc"});
  EXPECT_EQ(nothing.status, 0);
  EXPECT_EQ(nothing.out, "");
  EXPECT_NE(nothing.err.find("nothing was scanned"), std::string::npos);
}

// The command of the task: exactly the log files below DIR that the filters admit.
TEST_F(QcFcCommandTest, FcListsAndDeletesExactlyTheAdmittedLogFilesBelowTheDrive) {
  const std::string dir = scratch_.MakeFolder("dir");
  scratch_.MakeFile("dir/app.log", "1");
  scratch_.MakeFile("dir/x/build.LOG", "22");
  scratch_.MakeFile("dir/x/old.log1", "333");
  scratch_.MakeFile("dir/.hidden/h.log", "4");
#ifdef _WIN32
  // Hidden by its leading dot on POSIX, by the attribute on Windows.
  ASSERT_TRUE(SetFileAttributesA((scratch_ / "dir/.hidden").c_str(), FILE_ATTRIBUTE_HIDDEN));
#endif
  scratch_.MakeFile("dir/y/notes.txt", "keep");
  scratch_.MakeFile("dir/y/a.tmp", "keep");
  scratch_.MakeFile("dir/skip/s.log", "keep");  // excluded by ignore.ini
  scratch_.MakeFile("fixed/elsewhere.log", "not below DIR");
  scratch_.MakeFile("config/ignore.ini", scratch_ / "dir/skip" + "\r\n");

  const Outcome preview = Run({"fc", "--drive", dir, "--category", "log"});
  EXPECT_EQ(preview.status, 0) << preview.err;
  EXPECT_EQ(
      Lines(preview.out),
      // One row per file, though "*.log" and "*.log?" both fit "app.log".
      (std::vector<std::string>{Row("dir", "app.log", "1 b"), Row("dir/.hidden", "h.log", "1 b"),
                                Row("dir/x", "build.LOG", "2 b"), Row("dir/x", "old.log1", "3 b"),
                                "4         7 b"}));
  EXPECT_TRUE(Exists(scratch_ / "dir/app.log"));

  const Outcome deleted = Run({"fc", "--drive", dir, "--category", "log", "--delete"});
  EXPECT_EQ(deleted.status, 0);
  EXPECT_EQ(Lines(deleted.out).back(), "Deleted 4 files, 0 left; 7 bytes freed.");
  for (const char* gone :
       {"dir/app.log", "dir/x/build.LOG", "dir/x/old.log1", "dir/.hidden/h.log"}) {
    EXPECT_FALSE(Exists(scratch_ / gone)) << gone;
  }
  for (const char* kept : {"dir/y/notes.txt", "dir/y/a.tmp", "dir/skip/s.log",
                           "fixed/elsewhere.log", "dir/x", "dir/.hidden"}) {
    EXPECT_TRUE(Exists(scratch_ / kept)) << kept;
  }
  EXPECT_FALSE(Exists(scratch_ / "config/Config.ini"));
}

TEST_F(QcFcCommandTest, FcSearchesEveryDriveWithTheStoredCategoriesByDefault) {
  scratch_.MakeFile("config/Config.ini", "[FC]\ntmp=0\nold=0\nlog=0\nsdk=0\nerr=0\narh=1\n");
  scratch_.MakeFile("fixed/a.bak", "1");
  scratch_.MakeFile("fixed/b.tmp", "1");
  scratch_.MakeFile("stick/c.BAK", "22");
  const Outcome outcome = Run({"fc"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(Lines(outcome.out),
            (std::vector<std::string>{Row("fixed", "a.bak", "1 b"), Row("stick", "c.BAK", "2 b"),
                                      "2         3 b"}));
}

// Read-only is the read-only attribute on Windows and a clear owner write bit on POSIX.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(std::string path) : path_(std::move(path)) {
#ifdef _WIN32
    made_ = SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY) != 0;
#else
    made_ = ::chmod(path_.c_str(), 0444) == 0;
#endif
  }
  // Windows keeps a read-only file from being removed with its scratch folder.
  ~ReadOnlyFile() {
#ifdef _WIN32
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  bool made() const {
    return made_;
  }

 private:
  std::string path_;
  bool made_ = false;
};

TEST_F(QcFcCommandTest, FcReportsAReadOnlyFileAsLeft) {
  const std::string locked = scratch_.MakeFile("fixed/locked.tmp");
  const ReadOnlyFile readOnly(locked);
  ASSERT_TRUE(readOnly.made());
  scratch_.MakeFile("fixed/free.tmp");
  const Outcome outcome = Run({"fc", "--category", "tmp", "--delete"});
  EXPECT_EQ(outcome.status, 3);  // a partial clean: scripts and the timer learn of it
  EXPECT_EQ(Lines(outcome.out).back(), "Deleted 1 file, 1 left; 0 bytes freed.");
  EXPECT_EQ(outcome.err, "ostrel-clean fc: kept " + locked + ": read-only\n");
  EXPECT_TRUE(Exists(locked));

  // Everything listed went: 0. A failure the command names outranks what a pass kept: 1.
  ASSERT_EQ(::chmod(locked.c_str(), 0644), 0);
  EXPECT_EQ(Run({"fc", "--category", "tmp", "--delete"}).status, 0);
  EXPECT_EQ(EndStatus(false, 0), 0);
  EXPECT_EQ(EndStatus(false, 2), kKeptEntriesStatus);
  EXPECT_EQ(EndStatus(true, 2), 1);
}

TEST_F(QcFcCommandTest, FcRejectsUnknownCategoriesAndEmptyDrives) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"fc", "--category", "tmp,junk"}, "unknown category 'junk'"},
      {{"fc", "--category", ","}, "needs at least one category"},
      {{"fc", "--drive="}, "--drive needs a folder"},
      {{"fc", "extra"}, "unexpected argument"},
      {{"qc", "--drive", "x"}, "--drive"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
  }
}

// A root given with --drive that is missing or no folder is named on standard error; the other
// roots are searched all the same, and the status is 1.
TEST_F(QcFcCommandTest, AMissingDriveRootIsNamedAndTheOthersAreSearched) {
  const std::string dir = scratch_.MakeFolder("dir");
  scratch_.MakeFile("dir/a.log", "1");
  scratch_.MakeFolder("dir/empty");
  const std::string file = scratch_.MakeFile("plain.log", "x");
  for (const std::string tool : {"fc", "pp"}) {
    for (const std::string& missing : {scratch_ / "nowhere", file}) {
      SCOPED_TRACE(tool + " " + missing);
      std::vector<std::string> args = {tool, "--drive", missing, "--drive", dir};
      if (tool == "fc") args.insert(args.end(), {"--category", "log"});
      const Outcome outcome = Run(args);
      EXPECT_EQ(outcome.status, 1);
      EXPECT_NE(outcome.err.find("No such folder: " + missing + "\n"), std::string::npos)
          << outcome.err;
      const std::vector<std::string> lines = Lines(outcome.out);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.front(), tool == "fc" ? Row("dir", "a.log", "1 b") : scratch_ / "dir/empty");
      EXPECT_EQ(lines.back(), tool == "fc" ? "1         1 b" : "1");
    }
  }
}

#ifndef _WIN32
// A chosen folder that is the home folder or a folder above it is not scanned: it is named on
// standard error, the other folders are scanned, and the status is 1.
TEST_F(QcFcCommandTest, QcNamesAGuardedFolderAndScansTheOthers) {
  const std::string home = platform::WithoutTrailingSeparator(std::getenv("HOME"));
  const std::string above = home.substr(0, home.rfind('/'));
  scratch_.MakeFile("cache/b.bin", "xy");
  auto& folders = static_cast<fsutil::test::FakeSpecialFolders&>(*services_.specialFolders);
  for (const std::string& guarded : {home, above}) {
    SCOPED_TRACE(guarded);
    folders.temp = guarded;
    const Outcome outcome = Run({"qc"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("Not scanned: " + guarded), std::string::npos) << outcome.err;
    EXPECT_EQ(Lines(outcome.out), (std::vector<std::string>{Row("cache", "b.bin", "2 b"),
                                                            "Total files: 1. Total size: 2 b"}));
  }
}
#endif

// The built program itself, as a user runs it.
TEST_F(QcFcCommandTest, TheProgramRunsFcOverAFolder) {
  const std::string dir = scratch_.MakeFolder("prog");
  scratch_.MakeFile("prog/one.log", "abc");
  scratch_.MakeFile("prog/two.txt", "abc");
  const char q = platform::kPathSeparator == '/' ? '\'' : '"';
  const ostrel::test::ProgramRun run =
      ostrel::test::RunProgram(::ostrel::test::CleanProgram(),
                               std::string("--config-dir ") + q + config_ + q + " fc --drive " + q +
                                   dir + q + " --category log --delete");
  std::string out = run.output;
#ifdef _WIN32
  // The console's text mode ends every line the program writes with "\r\n".
  for (std::size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at)) {
    out.erase(at, 1);
    ++at;
  }
#endif
  EXPECT_EQ(run.exitCode, 0) << out;
  const std::vector<std::string> lines = Lines(out);
  ASSERT_EQ(lines.size(), 3u) << out;
  EXPECT_EQ(lines[0].substr(0, lines[0].find('\t')), "one.log");
  EXPECT_EQ(lines[1], "1         3 b");
  EXPECT_EQ(lines[2], "Deleted 1 file, 0 left; 3 bytes freed.");
  EXPECT_FALSE(Exists(scratch_ / "prog/one.log"));
  EXPECT_TRUE(Exists(scratch_ / "prog/two.txt"));
}

// On Windows the creation time stands for the change; the Windows tests run under Wine, whose
// creation time follows the last write that SetAge moves back, so only POSIX can tell here.
#ifndef _WIN32
// Sets the last write time of a scratch file to `age` before now.
void SetAge(const std::string& path, std::chrono::minutes age) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
}

constexpr std::chrono::minutes kDay{24 * 60};

// The age limit keeps files that changed within the last days, from the option or from
// Config.ini, in Quick clear and in Full clear alike; --older-than 0 lists files of any age. A
// file counts as changed when it was written and when it was made: these files were all made
// now, whatever dates they were given, so a limit keeps every one (where the limit falls is
// tested against the bound itself, in the tools' tests).
TEST_F(QcFcCommandTest, TheAgeLimitKeepsRecentFiles) {
  scratch_.MakeFile("config/Config.ini", "[QC]\nWindowsTempDir=0\nCache=0\n");
  const struct {
    const char* name;
    std::chrono::minutes age;
  } kFiles[] = {{"old.tmp", 30 * kDay}, {"new.tmp", std::chrono::minutes(0)}};
  for (const auto& file : kFiles) {
    SetAge(scratch_.MakeFile(std::string("tmp/") + file.name, "x"), file.age);
    SetAge(scratch_.MakeFile(std::string("fixed/") + file.name, "x"), file.age);
  }
  auto listed = [](const Outcome& outcome) {
    std::vector<std::string> names;
    for (const std::string& line : Lines(outcome.out)) {
      if (line.find('\t') != std::string::npos) names.push_back(line.substr(0, line.find('\t')));
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> none;
  const std::vector<std::string> all{"new.tmp", "old.tmp"};
  EXPECT_EQ(listed(Run({"qc", "--older-than", "7"})), none);
  EXPECT_EQ(listed(Run({"fc", "--drive", scratch_ / "fixed", "--older-than", "7"})), none);
  EXPECT_EQ(listed(Run({"qc", "--older-than", "0"})), all);

  scratch_.MakeFile("config/Config.ini",
                    "[QC]\nWindowsTempDir=0\nCache=0\nMinAgeDays=7\n[FC]\nMinAgeDays=7\n");
  EXPECT_EQ(listed(Run({"qc"})), none);
  EXPECT_EQ(listed(Run({"fc", "--drive", scratch_ / "fixed"})), none);
  EXPECT_EQ(listed(Run({"qc", "--older-than", "0"})), all);

  // The daily timer's run deletes nothing that was unpacked today.
  const Outcome deleted = Run({"qc", "--older-than", "7", "--delete"});
  EXPECT_EQ(Lines(deleted.out).back(), "Deleted 0 files, 0 left; 0 bytes freed.");
  EXPECT_TRUE(Exists(scratch_ / "tmp/old.tmp"));
  EXPECT_TRUE(Exists(scratch_ / "tmp/new.tmp"));
}
#endif

TEST_F(QcFcCommandTest, TheAgeLimitMustBeAWholeNumberOfDays) {
  for (const char* value : {"", "x", "-1", "7d", "1.5", "36501", "99999999999"}) {
    const Outcome outcome = Run({"qc", "--older-than", value});
    EXPECT_EQ(outcome.status, 2) << value;
    EXPECT_NE(outcome.err.find("--older-than"), std::string::npos) << value;
    EXPECT_EQ(outcome.out, "") << value;
  }
}

}  // namespace
}  // namespace ostrel::cli
