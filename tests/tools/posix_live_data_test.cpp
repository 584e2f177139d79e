// What programs keep alive is never junk: the stores of programs' live data (LevelDB folders,
// SQLite companions, Maildirs, version control, browser profiles) under Full clear, Quick clear
// and the empty-folder search; running programs' sockets and locks in Quick clear's folders;
// the cache's download stores; the age of a file unpacked today.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/test_env.h"
#include "tools/empty_folders.h"
#include "tools/file_tool_fixture.h"
#include "tools/full_clear.h"
#include "tools/pp_el_context.h"
#include "tools/quick_clear.h"

namespace ostrel::tools {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

std::vector<std::string> Paths(const FileRows& rows) {
  std::vector<std::string> paths;
  for (const FileRow row : rows) paths.push_back(row.FullPath());
  return paths;
}

// The stores of a home where programs ran, each holding a name that Full clear's categories
// would take, beside one plain junk file that is listed.
class LiveDataTest : public tests::FileToolFixture {
 protected:
  void MakeStores(const std::string& at) {
    for (const char* file :
         {"leveldb/CURRENT", "leveldb/MANIFEST-000001", "leveldb/000003.log", "leveldb/LOG.old",
          "Maildir/cur/1.log", "Maildir/new/x.tmp", "Maildir/tmp/y.tmp", "project/.git/x.log",
          "project/.git/refs/heads/main", "project/.hg/a.tmp", "project/.svn/b.old",
          "bare.git/HEAD", "bare.git/objects/c.tmp", "bare.git/refs/tags/t.log",
          // A Chromium profile and its user data folder, a snap's and a Flatpak's.
          "config/chromium/Local State", "config/chromium/chrome_debug.log",
          "config/chromium/Default/Preferences", "config/chromium/Default/Session.log",
          "config/electron/Profile 3/Preferences", "config/electron/Profile 3/x.tmp",
          "snap/chromium/common/chromium/Local State",
          "snap/chromium/common/chromium/Default/Local Storage/leveldb/000003.log",
          "var/app/org.mozilla.firefox/.mozilla/firefox/profiles.ini",
          "var/app/org.mozilla.firefox/.mozilla/firefox/Crash Reports/a.log",
          // A Firefox profile named from elsewhere (not below profiles.ini).
          "elsewhere/abcd.default-esr/prefs.js", "elsewhere/abcd.default-esr/times.json",
          "elsewhere/abcd.default-esr/storage/default/ls/data.log",
          // Not stores: names that only look like one.
          "plain/run.log", "plain/Default/x.log", "plain/cur/y.log"}) {
      scratch.MakeFile(at + "/" + file, "1");
    }
  }
};

TEST_F(LiveDataTest, FullClearListsNothingOfAStoreWhateverTheExclusionListSays) {
  const std::string drive = scratch.MakeFolder("drive");
  MakeStores("drive");
  drives.roots = {{drive, platform::DriveKind::kFixed}};
  // An admitting line for the whole drive cannot take the built-in exclusion away.
  WriteIgnore(">" + drive + "/*\n");
  FullClear tool(context);
  ASSERT_TRUE(tool.Start());
  WaitForScan(tool);
  EXPECT_THAT(Paths(tool.Rows()),
              UnorderedElementsAre(drive + "/plain/run.log", drive + "/plain/Default/x.log",
                                   drive + "/plain/cur/y.log"));
}

// The empty folders that programs need: a Maildir's, inside version control (a bare repository
// shows only by its listing), programs' own folders right inside the configuration, data and
// state folders.
TEST_F(LiveDataTest, TheEmptyFolderSearchOffersNoFolderThatAProgramNeeds) {
  const std::string drive = scratch.MakeFolder("drive");
  for (const char* folder : {"Maildir/cur", "Maildir/new", "Maildir/tmp", "bare.git/objects",
                             "bare.git/refs/tags", "bare.git/branches", "config/prog",
                             "config/prog2/empty", "share/prog", "state/prog", "plain/empty"}) {
    scratch.MakeFolder("drive/" + std::string(folder));
  }
  scratch.MakeFile("drive/bare.git/HEAD", "ref: refs/heads/main\n");
  ostrel::test::EnvOverride config("XDG_CONFIG_HOME", drive + "/config");
  ostrel::test::EnvOverride data("XDG_DATA_HOME", drive + "/share");
  ostrel::test::EnvOverride state("XDG_STATE_HOME", drive + "/state");
  test::ToolServices services(scratch, {{drive, platform::DriveKind::kFixed}});
  EmptyFolders tool(*services.context);
  ASSERT_TRUE(tool.Start());
  ASSERT_TRUE(services.PumpUntil([&] { return tool.State() == EmptyFoldersState::kIdle; }));
  std::vector<std::string> paths;
  for (const EmptyFolderRow& row : tool.Rows()) paths.push_back(row.path);
  EXPECT_THAT(paths, ElementsAre(drive + "/config/prog2/empty", drive + "/plain/empty"));
}

class QuickClearLiveDataTest : public tests::FileToolFixture {
 protected:
  QuickClearLiveDataTest() {
    temp = scratch.MakeFolder("tmp") + "/";
    cache = scratch.MakeFolder("cache") + "/";
    folders.temp = temp;
    folders.userValues["Cache"] = cache;
    WriteConfig("[QC]\nWindowsTempDir=0\nRecent=0\nTrash=0\n");
  }
  void ShowAndWait(QuickClear& tool) {
    tool.Show();
    WaitForScan(tool);
  }
  std::string temp, cache;
};

// A running browser's folder in the temporary folder: its socket is no row, its lock link and
// cookie stay (kept, with the reason); an SQLite database with a companion stays, a journal
// without its database goes; a FIFO is no row.
TEST_F(QuickClearLiveDataTest, WhatRunningProgramsUseStaysAndSaysWhy) {
  const std::string browser = scratch.MakeFolder("tmp/org.chromium.Chromium.a1b2c3") + "/";
  const std::string socketPath = browser + "SingletonSocket";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path) << "scratch path too long for a socket";
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ASSERT_EQ(::symlink("host-1234", (browser + "SingletonCookie").c_str()), 0);
  scratch.MakeFile("tmp/org.chromium.Chromium.a1b2c3/inside.tmp");
  scratch.MakeFile("tmp/app/data.db", "db");
  scratch.MakeFile("tmp/app/data.db-wal", "wal");
  scratch.MakeFile("tmp/app/stale.db-journal", "j");
  scratch.MakeFile("tmp/other.tmp");
  ASSERT_EQ(::mkfifo((temp + "fifo").c_str(), 0600), 0);

  QuickClear tool(context);
  ShowAndWait(tool);
  EXPECT_THAT(Paths(tool.Rows()),
              UnorderedElementsAre(temp + "other.tmp", temp + "app/stale.db-journal",
                                   browser + "SingletonCookie", browser + "inside.tmp"));
  tool.DeleteAll();
  ::close(listener);
  EXPECT_FALSE(ostrel::test::Exists(temp + "other.tmp"));
  EXPECT_FALSE(ostrel::test::Exists(temp + "app/stale.db-journal"));
  EXPECT_TRUE(ostrel::test::Exists(temp + "app/data.db-wal"));
  EXPECT_TRUE(ostrel::test::Exists(browser + "inside.tmp"));
  struct stat link {};
  EXPECT_EQ(::lstat((browser + "SingletonCookie").c_str(), &link), 0);
  const DeletionSummary& summary = tool.Deleted();
  EXPECT_EQ(summary.left, 2u);
  for (const KeptEntry& kept : summary.kept) {
    EXPECT_EQ(kept.reason, platform::KeptReason::kUsedByProgram) << kept.path;
  }
}

// The sweep after the files keeps the empty folders of a store too.
TEST_F(QuickClearLiveDataTest, TheSweepLeavesTheEmptyFoldersOfAStore) {
  scratch.MakeFile("tmp/work/x.tmp");
  for (const char* folder : {"tmp/work/mail/cur", "tmp/work/mail/new", "tmp/work/mail/tmp",
                             "tmp/work/empty", "tmp/repo.git/refs/tags", "tmp/repo.git/objects"}) {
    scratch.MakeFolder(folder);
  }
  scratch.MakeFile("tmp/repo.git/HEAD", "ref: refs/heads/main\n");
  QuickClear tool(context);
  ShowAndWait(tool);
  EXPECT_THAT(Paths(tool.Rows()), ElementsAre(temp + "work/x.tmp"));
  tool.DeleteAll();
  EXPECT_FALSE(ostrel::test::Exists(temp + "work/empty"));
  EXPECT_TRUE(ostrel::test::Exists(temp + "work/mail/new"));
  EXPECT_TRUE(ostrel::test::Exists(temp + "repo.git/refs/tags"));
}

TEST_F(QuickClearLiveDataTest, DownloadStoresOfTheCacheStayUnlessChosen) {
  scratch.MakeFile("cache/huggingface/hub/model.safetensors", "weights");
  scratch.MakeFile("cache/ms-playwright/chromium-1/chrome", "x");
  scratch.MakeFile("cache/pip/wheels/ab/torch.whl", "x");
  scratch.MakeFile("cache/pip/http/cached", "x");
  scratch.MakeFile("cache/thumbnails/a.png", "x");
  {
    QuickClear tool(context);
    ShowAndWait(tool);
    EXPECT_THAT(Paths(tool.Rows()),
                UnorderedElementsAre(cache + "pip/http/cached", cache + "thumbnails/a.png"));
  }
  QuickClear tool(context);
  tool.SetWithDownloadStores(true);
  ShowAndWait(tool);
  EXPECT_EQ(tool.Rows().size(), 5u);
}

// A file unpacked a minute ago keeps the date of 2019 that its archive gave it: its status
// changed now, so an age limit keeps it.
TEST_F(QuickClearLiveDataTest, TheAgeLimitCountsTheLastStatusChange) {
  const std::string unpacked = scratch.MakeFile("tmp/unpacked.tmp", "x");
  const timespec times[2] = {{1546300800, 0}, {1546300800, 0}};  // 2019-01-01
  ASSERT_EQ(::utimensat(AT_FDCWD, unpacked.c_str(), times, 0), 0);
  QuickClear tool(context);
  tool.SetMinAgeDays(7);
  ShowAndWait(tool);
  EXPECT_TRUE(tool.Rows().empty());

  EXPECT_EQ(platform::LastChange({100, 5}, {100, 7}), (platform::FileTime{100, 7}));
  EXPECT_EQ(platform::LastChange({200, 0}, {100, 9}), (platform::FileTime{200, 0}));
  EXPECT_EQ(platform::LastChange({100, 0}, {}), (platform::FileTime{100, 0}));
}

}  // namespace
}  // namespace ostrel::tools
