// Config.ini, ignore.ini and the per-user store under every failure a write can meet: each
// system call of the write fails in turn, the disk fills up part-way, the process dies at each
// step. A settings file is always either the old one or the new one, whole; a refused
// Config.ini write says "Unable to write to <path>"; no temporary file is left behind by a
// failure the program sees.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/ini_document.h"
#include "platform/ini_file.h"
#include "platform/posix/posix_file_system.h"
#include "platform/user_store.h"
#include "safety/faulty_sys_calls.h"
#include "safety/tool_world.h"
#include "settings/config_store.h"
#include "settings/ignore_list.h"
#include "support/scratch_folder.h"
#include "tools/full_clear.h"
#include "tools/quick_clear.h"

namespace ostrel::safety {
namespace {

using platform::posix::PosixFileSystem;
using test::ReadFile;
using test::ScratchFolder;

// The names in `folder`, leaving out the lock files that settings writes keep beside their
// files ("Config.ini.lock"): those stay by design, where a temporary file must not.
std::set<std::string> FolderNames(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  std::erase_if(names, [&](const std::string& name) {
    return name.ends_with(".lock") && names.contains(name.substr(0, name.size() - 5));
  });
  return names;
}

// The calls a replacement makes, each failed in turn; the write of the temporary file also runs
// out of space half-way.
struct Fault {
  Call kind;
  FaultySysCalls::Effect effect;
  int errorNumber;
};
constexpr Fault kWriteFaults[] = {
    {Call::kOpen, FaultySysCalls::Effect::kFail, EACCES},
    {Call::kOpenAt, FaultySysCalls::Effect::kFail, EACCES},
    {Call::kFStatAt, FaultySysCalls::Effect::kFail, EIO},
    {Call::kWrite, FaultySysCalls::Effect::kFail, ENOSPC},
    {Call::kWrite, FaultySysCalls::Effect::kPartial, ENOSPC},
    {Call::kFSync, FaultySysCalls::Effect::kFail, EIO},
    {Call::kFChmod, FaultySysCalls::Effect::kFail, EPERM},
    {Call::kClose, FaultySysCalls::Effect::kFail, EIO},
    {Call::kRenameAt, FaultySysCalls::Effect::kFail, EXDEV},
    {Call::kMkDir, FaultySysCalls::Effect::kFail, EROFS},
};

constexpr char kOldConfig[] =
    "[Skin]\r\nName=Office\r\n\r\n[Main]\r\nLang=Russian\r\nStyleTable=1\r\n\r\n"
    "[FC]\r\ntmp=0\r\nold=0\r\nlog=1\r\nsdk=0\r\nerr=1\r\nidx=0\r\nprm=0\r\narh=1\r\n";

class SettingsWriteFaultsTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  std::string folder = scratch.MakeFolder("settings");
  std::string config = scratch.MakeFile("settings/Config.ini", kOldConfig);
  std::string ignore = scratch.MakeFile("settings/ignore.ini", "/data/keep\r\n/srv\r\n");

  // Every complete state of Config.ini after k of the writes below, k = 0 to 8.
  std::vector<std::string> FullClearVersions(const settings::FullClearCategories& flags) {
    static constexpr const char* kKeys[] = {"tmp", "old", "log", "sdk", "err", "idx", "prm", "arh"};
    std::vector<std::string> versions{kOldConfig};
    platform::IniDocument document(kOldConfig);
    for (std::size_t i = 0; i < 8; ++i) {
      document.Write("FC", kKeys[i], flags[i] ? "1" : "0");
      versions.push_back(document.Text());
    }
    return versions;
  }
};

TEST_F(SettingsWriteFaultsTest, ConfigIniIsAlwaysTheOldOrANewFileWholeAndARefusalIsReported) {
  const settings::FullClearCategories flags{true, true, false, true, false, true, true, false};
  const std::vector<std::string> versions = FullClearVersions(flags);
  int faultsStruck = 0;
  for (const Fault& fault : kWriteFaults) {
    for (int failAt = 0;; ++failAt) {
      SCOPED_TRACE(std::string(CallName(fault.kind)) + " #" + std::to_string(failAt));
      test::ScratchFolder round;
      const std::string path = round.MakeFile("Config.ini", kOldConfig);
      FaultySysCalls sys;
      sys.kind = fault.kind;
      sys.failAt = failAt;
      sys.effect = fault.effect;
      sys.errorNumber = fault.errorNumber;
      PosixFileSystem fs(sys);
      settings::ConfigStore store(path, fs);
      std::string error;
      try {
        store.WriteFullClear(flags);
      } catch (const platform::IniWriteError& e) {
        error = e.what();
      }
      const std::string now = ReadFile(path);
      EXPECT_NE(std::find(versions.begin(), versions.end(), now), versions.end())
          << "half-written Config.ini:\n"
          << now;
      // Nothing but the settings file in its folder: no temporary file is left over.
      EXPECT_EQ(FolderNames(round.path()), std::set<std::string>{"Config.ini"});
      if (!error.empty()) {
        EXPECT_EQ(error, "Unable to write to " + path);
        EXPECT_NE(now, versions.back());
      }
      if (!sys.Struck()) {
        // Every call of this kind has been failed once: the last round wrote everything.
        EXPECT_TRUE(error.empty());
        EXPECT_EQ(now, versions.back());
        break;
      }
      ++faultsStruck;
      ASSERT_LT(failAt, 200);
    }
  }
  EXPECT_GT(faultsStruck, 40);  // the loop really walked through the calls
}

TEST_F(SettingsWriteFaultsTest, AReadOnlyConfigIniIsRefusedAndKeptAsItIs) {
  ASSERT_EQ(chmod(config.c_str(), 0444), 0);
  PosixFileSystem fs;
  settings::ConfigStore store(config, fs);
  try {
    store.WriteLang("English");
    FAIL() << "a read-only Config.ini was written";
  } catch (const platform::IniWriteError& e) {
    EXPECT_STREQ(e.what(), ("Unable to write to " + config).c_str());
  }
  EXPECT_EQ(ReadFile(config), kOldConfig);
}

TEST_F(SettingsWriteFaultsTest, AnUnreadableConfigIniIsNeverReplacedByAFileOfOneKey) {
  FaultySysCalls sys;
  sys.kind = Call::kRead;
  sys.failAt = 0;
  sys.sticky = true;
  PosixFileSystem fs(sys);
  settings::ConfigStore store(config, fs);
  EXPECT_THROW(store.WriteLang("English"), platform::IniWriteError);
  EXPECT_EQ(ReadFile(config), kOldConfig);
}

TEST_F(SettingsWriteFaultsTest, IgnoreIniIsAlwaysTheOldOrTheNewListWholeAndFailsSilently) {
  const std::vector<std::string> lines{"/home/u/Projects", "*/cache/*", "/mnt/backup"};
  const std::string oldText = ReadFile(ignore);
  const std::string newText = "/home/u/Projects\r\n*/cache/*\r\n/mnt/backup\r\n";
  for (const Fault& fault : kWriteFaults) {
    for (int failAt = 0;; ++failAt) {
      SCOPED_TRACE(std::string(CallName(fault.kind)) + " #" + std::to_string(failAt));
      ASSERT_TRUE(PosixFileSystem().ReplaceFile(ignore, oldText));
      FaultySysCalls sys;
      sys.kind = fault.kind;
      sys.failAt = failAt;
      sys.effect = fault.effect;
      sys.errorNumber = fault.errorNumber;
      PosixFileSystem fs(sys);
      const bool written = settings::WriteIgnoreList(fs, ignore, lines);
      const std::string now = ReadFile(ignore);
      EXPECT_TRUE(now == oldText || now == newText) << now;
      EXPECT_EQ(written, now == newText);
      EXPECT_EQ(FolderNames(folder), (std::set<std::string>{"Config.ini", "ignore.ini"}));
      if (!sys.Struck()) break;
      ASSERT_LT(failAt, 200);
    }
  }
}

TEST_F(SettingsWriteFaultsTest, TheUserStoreReportsARefusalAndKeepsItsFile) {
  const std::string storePath = scratch.MakeFile("store/layout.ini", "[QC]\nc1=120\n");
  FaultySysCalls sys;
  sys.kind = Call::kRenameAt;
  sys.failAt = 0;
  sys.errorNumber = ENOSPC;
  PosixFileSystem fs(sys);
  const auto store = platform::CreateIniUserStore(storePath, fs);
  EXPECT_THROW(store->WriteInteger("QC", "c1", 300), platform::UserStoreWriteError);
  EXPECT_EQ(ReadFile(storePath), "[QC]\nc1=120\n");
  EXPECT_EQ(store->ReadInteger("QC", "c1", 0), 120);
}

// A crash (the process ends between two system calls) at any moment of a write: the file that
// a later start reads is the old one or the new one, whole.
TEST_F(SettingsWriteFaultsTest, ACrashAtAnyStepOfAWriteLeavesAWholeFile) {
  platform::IniDocument expectedNew(kOldConfig);
  expectedNew.Write("Main", "Lang", "English");
  const Call crashPoints[] = {Call::kOpen,   Call::kOpenAt, Call::kWrite,   Call::kFSync,
                              Call::kFChmod, Call::kClose,  Call::kRenameAt};
  int crashes = 0;
  for (const Call call : crashPoints) {
    for (int crashAt = 0;; ++crashAt) {
      SCOPED_TRACE(std::string(CallName(call)) + " #" + std::to_string(crashAt));
      ASSERT_TRUE(PosixFileSystem().ReplaceFile(config, kOldConfig));
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        FaultySysCalls sys;
        sys.kind = call;
        sys.failAt = crashAt;
        sys.effect = FaultySysCalls::Effect::kCrash;
        PosixFileSystem fs(sys);
        platform::IniFile(config, fs).WriteString("Main", "Lang", "English");
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      const std::string now = ReadFile(config);
      EXPECT_TRUE(now == kOldConfig || now == expectedNew.Text()) << now;
      // What the next start reads is a complete file.
      PosixFileSystem fs;
      platform::IniFile reread(config, fs);
      EXPECT_EQ(reread.ReadString("Skin", "Name", ""), "Office");
      EXPECT_EQ(reread.ReadInteger("FC", "arh", -1), 1);
      if (WEXITSTATUS(status) == 0) {
        EXPECT_EQ(now, expectedNew.Text());
        break;
      }
      ASSERT_EQ(WEXITSTATUS(status), 42);
      ++crashes;
      ASSERT_LT(crashAt, 50);
    }
  }
  EXPECT_GE(crashes, 7);
}

// Closing a tool writes its settings; a write that the disk refuses is told to the window as
// "Unable to write to <path>", the tool still closes, and the files stay whole.
TEST(ToolCloseWriteFaultsTest, ARefusedWriteOnClosingIsToldAndLeavesTheFilesWhole) {
  for (const int errorNumber : {ENOSPC, EROFS, EIO}) {
    SCOPED_TRACE(errorNumber);
    ToolWorld world;
    world.scratch.MakeFile("settings/Config.ini", kOldConfig);
    world.scratch.MakeFile("store/layout.ini", "[FC]\nc1=99\n");
    const std::string layout = world.scratch / "store/layout.ini";
    world.sys.kind = Call::kWrite;
    world.sys.effect = FaultySysCalls::Effect::kPartial;
    world.sys.failAt = 0;
    world.sys.sticky = true;
    world.sys.errorNumber = errorNumber;
    {
      tools::FullClear fc(world.context);
      fc.SetCategoryChecked(0, false);
      const tools::ToolCloseResult closed = fc.CloseQuery({10, 20, 30, 40});
      EXPECT_EQ(closed.error, "Unable to write to " + world.configIni);
    }
    {
      tools::QuickClear qc(world.context);
      const tools::ToolCloseResult closed = qc.CloseQuery({10, 20, 30, 40});
      EXPECT_EQ(closed.error, "Unable to write to " + world.scratch / "store/layout.ini");
    }
    EXPECT_EQ(ReadFile(world.configIni), kOldConfig);
    EXPECT_EQ(ReadFile(layout), "[FC]\nc1=99\n");
    EXPECT_EQ(FolderNames(world.scratch / "settings"), std::set<std::string>{"Config.ini"});
    EXPECT_EQ(FolderNames(world.scratch / "store"), std::set<std::string>{"layout.ini"});
  }
}

}  // namespace
}  // namespace ostrel::safety
