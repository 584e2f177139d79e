// The rules that keep the Windows command line's deletions where they belong, tried as a user
// tries them: folder names that read like a Location text, special folders that must not be
// emptied, the user's own folders in a scanned tree, a root reached through a junction, and a
// summary over paths the system cannot reach. The tools run in-process over a scratch folder,
// with the special folders and the environment pointed there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/in_process_run.h"
#include "fsutil/fakes.h"
#include "platform/path.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/windows_api.h"
#include "support/scratch_folder.h"
#include "support/win32_shell_link.h"
#include "tools/scan_roots.h"

namespace ostrel::cli {
namespace {

using ostrel::test::Exists;

using ostrel::test::Outcome;

// Sets an environment variable for the test's lifetime; the old value comes back after it.
class EnvOverride {
 public:
  EnvOverride(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    if (old != nullptr) old_ = old;
    _putenv_s(name, value.c_str());
  }
  ~EnvOverride() { _putenv_s(name_, old_.c_str()); }
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  const char* name_;
  std::string old_;
};

// Makes `relative` the current folder for the test's lifetime.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentFolder() { std::filesystem::current_path(old_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path old_;
};

class Win32DeletionRulesTest : public ::testing::Test {
 protected:
  Win32DeletionRulesTest() {
    config_ = scratch_.MakeFolder("config");
    // Quick clear empties the temporary folder alone; the invalid-shortcut search looks on the
    // user's desktop alone.
    scratch_.MakeFile("config/Config.ini",
                      "[QC]\nTempDir=1\nWindowsTempDir=0\nCache=0\nHistory=0\nCookies=0\nRecent=0\n"
                      "[EL]\nProgramsCurrentUser=0\nDesktopCurrentUser=1\nProgramsAllUsers=0\n"
                      "DesktopAllUsers=0\n");
    auto folders = std::make_unique<fsutil::test::FakeSpecialFolders>();
    folders_ = folders.get();
    services_.specialFolders = std::move(folders);
    services_.drives =
        std::make_unique<fsutil::test::FakeDrives>(std::vector<platform::DriveRoot>{});
  }

  Outcome Run(std::vector<std::string> args) {
    return ostrel::test::RunWithConfig(services_, config_, std::move(args));
  }

  ostrel::test::ScratchFolder scratch_;
  platform::Services services_ = platform::CreateNativeServices();
  fsutil::test::FakeSpecialFolders* folders_ = nullptr;
  std::string config_;
};

// ';' is legal in a Windows name. A folder named "<base>\a;b" is searched as that one folder:
// split at the ';' it would name "<base>\a" and the folder "b" of the current folder, whose
// contents must stay.
TEST_F(Win32DeletionRulesTest, AFolderNameWithASemicolonIsSearchedAsNamed) {
  const std::string cwd = scratch_.MakeFolder("cwd");
  CurrentFolder current(cwd);
  struct Case {
    std::string tool;
    std::set<std::string> taken;  // what the tool takes from the named folder
  };
  const Case cases[] = {
      {"pp", {"empty"}},
      {"fc", {"junk.tmp"}},
      {"qc", {"junk.tmp", "broken.lnk"}},
      {"el", {"broken.lnk"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    const std::string base = scratch_.MakeFolder(c.tool);
    const std::string named = base + "\\a;" + c.tool;
    // What each piece of a split name would reach, and what the named folder holds.
    const std::vector<std::string> pieces = {base + "\\a", cwd + "\\" + c.tool};
    for (const std::string& folder : {pieces[0], pieces[1], named}) {
      std::filesystem::create_directories(folder + "\\empty");
      scratch_.MakeFile(folder.substr(scratch_.path().size() + 1) + "\\junk.tmp", "x");
      ASSERT_TRUE(test::MakeShellLink(folder + "\\broken.lnk", scratch_ / "gone.exe"));
    }
    std::vector<std::string> args = {c.tool};
    if (c.tool == "pp" || c.tool == "fc") args.insert(args.end(), {"--drive", named});
    if (c.tool == "fc") args.insert(args.end(), {"--category", "tmp"});
    if (c.tool == "qc") folders_->temp = named + "\\";
    if (c.tool == "el") folders_->userValues["Desktop"] = named;
    args.push_back("--delete");

    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    for (const std::string& piece : pieces) {
      EXPECT_EQ(outcome.out.find(piece + "\\"), std::string::npos) << outcome.out;
      for (const char* entry : {"empty", "junk.tmp", "broken.lnk"}) {
        EXPECT_TRUE(Exists(piece + "\\" + entry)) << piece << " " << entry;
      }
    }
    // The named folder itself was searched, and what the tool takes went.
    for (const std::string& entry : c.taken) {
      EXPECT_FALSE(Exists(named + "\\" + entry)) << entry << "\n" << outcome.out;
    }
  }
}

// A special folder that is a drive's root, the profile, a folder above it or inside a protected
// tree is never scanned to be emptied: the command line names it on standard error, says why,
// and ends with status 1; a folder it may empty is scanned. Listing only.
TEST_F(Win32DeletionRulesTest, QuickClearAndTheShortcutSearchNameTheFoldersTheyMustNotEmpty) {
  const std::string profile = platform::WithoutTrailingSeparator(std::getenv("USERPROFILE"));
  char windows[MAX_PATH] = {};
  ASSERT_NE(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
  const char* programData = std::getenv("ProgramData");
  ASSERT_NE(programData, nullptr);
  const std::string guarded[] = {
      profile,
      profile.substr(0, profile.rfind('\\')),
      "C:\\",
      std::string(windows) + "\\system32",
      std::string(programData) + "\\Microsoft",
  };
  scratch_.MakeFolder("desktop");
  ASSERT_TRUE(test::MakeShellLink(scratch_ / "desktop/seen.lnk", scratch_ / "gone.exe"));
  for (const std::string& folder : guarded) {
    SCOPED_TRACE(folder);
    folders_->temp = folder;
    folders_->userValues["Desktop"] = folder;
    const Outcome qc = Run({"qc"});
    EXPECT_EQ(qc.status, 1);
    EXPECT_EQ(qc.err, "ostrel-clean qc: " + tools::NotScannedMessage(folder) + "\n");
    EXPECT_EQ(qc.out, "Total files: 0. Total size: 0 b\n");
    const Outcome el = Run({"el"});
    EXPECT_EQ(el.status, 1);
    EXPECT_EQ(el.err, "ostrel-clean el: " + tools::NotScannedMessage(folder) + "\n");
  }
  // The same run over a folder it may empty scans it.
  folders_->userValues["Desktop"] = scratch_ / "desktop";
  const Outcome el = Run({"el"});
  EXPECT_EQ(el.status, 0) << el.err;
  EXPECT_EQ(el.out.rfind("seen\t", 0), 0u) << el.out;
}

// The empty-folder search over a tree that holds the profile and the temporary folder: the
// profile, the folders above it, the user's known folders below it and the temporary folder
// stay off the list and in place, however empty.
TEST_F(Win32DeletionRulesTest, TheEmptyFolderSearchNeverTakesTheUsersOwnFolders) {
  const std::string scan = scratch_.MakeFolder("scan");
  const std::string profile = scratch_.MakeFolder("scan/Users/Ann");
  const std::string temp = scratch_.MakeFolder("scan/Temp");  // emptied by Quick clear before
  EnvOverride userProfile("USERPROFILE", profile);
  EnvOverride tmp("TMP", temp);
  EnvOverride tempVariable("TEMP", temp);
  const char* const known[] = {
      "Desktop",
      "Downloads",
      "Videos",
      "AppData/LocalLow",
      "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Startup",
      "AppData/Roaming/Microsoft/Windows/Templates",
  };
  for (const char* name : known) scratch_.MakeFolder(std::string("scan/Users/Ann/") + name);
  scratch_.MakeFolder("scan/Users/Ann/old-empty");
  scratch_.MakeFolder("scan/other/empty");

  const Outcome outcome = Run({"pp", "--drive", scan, "--delete"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, scan + "\\other\\empty\n" + profile + "\\old-empty\n" +
                             "2\nRemoved 2 folders, 0 left.\n");
  for (const char* name : known) EXPECT_TRUE(Exists(profile + "\\" + name)) << name;
  EXPECT_TRUE(Exists(temp));
}

// The real calls, except that `junction` reports itself as a reparse point and opening it
// (following it, as the system does) opens `target`: what Windows does for a junction, which
// Wine cannot make.
class PretendJunction : public platform::win32::Win32Calls {
 public:
  std::string junction;
  std::string target;

  DWORD GetFileAttributesA(const char* path) override {
    const DWORD attributes = Win32Calls::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !IsJunction(path)) return attributes;
    return attributes | FILE_ATTRIBUTE_REPARSE_POINT;
  }
  HANDLE CreateFileA(const char* path, DWORD access, DWORD share, DWORD disposition,
                     DWORD flags) override {
    const bool follow = (flags & FILE_FLAG_OPEN_REPARSE_POINT) == 0;
    const char* opened = follow && IsJunction(path) ? target.c_str() : path;
    return Win32Calls::CreateFileA(opened, access, share, disposition, flags);
  }

 private:
  bool IsJunction(const char* path) const {
    return platform::WithoutTrailingSeparator(path) == junction;
  }
};

// A root reached through a junction (a temporary or profile folder moved elsewhere is often
// one) is resolved once when the scan starts: the rows name the real folder, the deletion walks
// from it and takes every listed file, and nothing is listed or deleted through the junction.
TEST_F(Win32DeletionRulesTest, ARootReachedThroughAJunctionIsSearchedAndCleanedWhereItLeads) {
  PretendJunction calls;
  calls.junction = scratch_.MakeFolder("junction");
  calls.target = scratch_.MakeFolder("real");
  const std::string a = scratch_.MakeFile("real/a.tmp", "x");
  const std::string b = scratch_.MakeFile("real/sub/b.tmp", "x");
  services_.fileSystem = std::make_unique<platform::win32::Win32FileSystem>(calls);

  const Outcome fc = Run({"fc", "--drive", calls.junction, "--category", "tmp", "--delete"});
  EXPECT_EQ(fc.status, 0) << fc.err;
  EXPECT_EQ(fc.out.rfind("a.tmp\t" + calls.target + "\\\t", 0), 0u) << fc.out;
  EXPECT_NE(fc.out.find("b.tmp\t" + calls.target + "\\sub\\\t"), std::string::npos) << fc.out;
  EXPECT_NE(fc.out.find("Deleted 2 files, 0 left; 2 bytes freed.\n"), std::string::npos) << fc.out;
  EXPECT_FALSE(Exists(a));
  EXPECT_FALSE(Exists(b));

  // The empty folders the deletion left behind, through the same junction.
  const Outcome pp = Run({"pp", "--drive", calls.junction + "\\", "--delete"});
  EXPECT_EQ(pp.status, 0) << pp.err;
  EXPECT_EQ(pp.out, calls.target + "\\sub\n1\nRemoved 1 folder, 0 left.\n");
  EXPECT_TRUE(Exists(calls.target));
  EXPECT_TRUE(Exists(calls.junction));
}

// Makes the folders of `path` (longer than the ANSI calls take) through the wide calls.
bool MakeLongFolders(const std::wstring& path) {
  for (std::size_t at = path.find(L'\\', 7); at != std::wstring::npos;
       at = path.find(L'\\', at + 1)) {
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  }
  return CreateDirectoryW(path.c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
}

// Below the longest path the ANSI calls take a folder can neither be listed nor removed. The
// search lists it (it cannot tell what the folder holds); the removal fails, and the summary
// counts it as left, as it counts every listed row.
TEST_F(Win32DeletionRulesTest, AFolderThatCannotBeRemovedCountsAsLeft) {
  const std::string root = scratch_.MakeFolder("long");
  std::string deep = root;
  while (deep.size() <= MAX_PATH + 20) deep += "\\" + std::string(40, 'd');
  const std::wstring wide = L"\\\\?\\" + std::filesystem::path(deep).wstring();
  ASSERT_TRUE(MakeLongFolders(wide));
  const std::wstring file = wide + L"\\kept.txt";
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  CloseHandle(handle);

  const Outcome outcome = Run({"pp", "--drive", root, "--delete"});
  std::vector<std::string> rows;
  std::istringstream lines(outcome.out);
  for (std::string line; std::getline(lines, line) && line.rfind(root, 0) == 0;) {
    rows.push_back(line);
  }
  ASSERT_FALSE(rows.empty()) << outcome.out;
  EXPECT_NE(outcome.out.find("Removed 0 folders, " + std::to_string(rows.size()) + " left.\n"),
            std::string::npos)
      << outcome.out;
  EXPECT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);

  // The scratch folder's own clean-up takes no path this long.
  DeleteFileW(file.c_str());
  for (std::wstring folder = wide; folder.size() > 4 + root.size();
       folder.resize(folder.rfind(L'\\'))) {
    RemoveDirectoryW(folder.c_str());
  }
}

}  // namespace
}  // namespace ostrel::cli
