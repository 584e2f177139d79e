// `--trash` on qc, fc and pp, and `undo`, in-process over trees in a scratch folder, with the
// Trash ($XDG_DATA_HOME) and the records ($XDG_STATE_HOME) inside it too.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/in_process_run.h"
#include "cli/terminal_text.h"
#include "fsutil/fakes.h"
#include "platform/path.h"
#include "platform/test_env.h"
#include "support/scratch_folder.h"

namespace ostrel::cli {
namespace {

using ostrel::test::Exists;
using ostrel::test::Outcome;
using ostrel::test::ReadFile;

// Splits text at each newline, so a final newline yields no empty last line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Fixture for the trash and undo commands: qc scans tmp, vartmp and the Cache value, fc sees one
// fixed drive, and the Trash and the undo records lie below the scratch folder through
// XDG_DATA_HOME and XDG_STATE_HOME.
class TrashUndoCommandTest : public ::testing::Test {
 protected:
  TrashUndoCommandTest() {
    config_ = scratch_.MakeFolder("config");
    auto folders = std::make_unique<fsutil::test::FakeSpecialFolders>();
    // The temporary folders are given with a trailing "/", as the special folders report them.
    folders->temp = scratch_.MakeFolder("tmp") + "/";
    folders->systemTemp = scratch_.MakeFolder("vartmp") + "/";
    folders->userValues["Cache"] = scratch_.MakeFolder("cache");
    services_.specialFolders = std::move(folders);
    services_.drives = std::make_unique<fsutil::test::FakeDrives>(
        std::vector<platform::DriveRoot>{{scratch_ / "fixed", platform::DriveKind::kFixed}});
    // A fake shell, so no test reaches the desktop's shell.
    services_.shell = std::make_unique<fsutil::test::FakeShell>();
  }

  Outcome Run(std::vector<std::string> args) {
    return ostrel::test::RunWithConfig(services_, config_, std::move(args));
  }

  ostrel::test::ScratchFolder scratch_;
  // The members are built in declaration order, so scratch_ exists before these overrides make or
  // name folders inside it; the state folder itself is left for the command to make.
  test::EnvOverride data_{"XDG_DATA_HOME", scratch_.MakeFolder("data")};
  test::EnvOverride state_{"XDG_STATE_HOME", scratch_ / "state"};
  platform::Services services_ = platform::CreateNativeServices();
  std::string config_;
  // Where the Trash lies below the overridden XDG_DATA_HOME, with its files/ and info/ subfolders.
  const std::string trash_ = scratch_ / "data/Trash";
};

TEST_F(TrashUndoCommandTest, QcMovesToTheTrashAndUndoPutsTheLastPassBack) {
  const std::string a = scratch_.MakeFile("tmp/a.tmp", "12345");
  const std::string b = scratch_.MakeFile("tmp/sub/b.dat", "1");
  const std::string c = scratch_.MakeFile("vartmp/c.log", "22");
  const Outcome moved = Run({"qc", "--trash"});
  EXPECT_EQ(moved.status, 0) << moved.err;
  EXPECT_EQ(moved.err, "");
  // The three files hold 5 + 1 + 2 = 8 bytes.
  EXPECT_EQ(Lines(moved.out).back(), "Moved 3 files to the Trash, 0 left; 8 bytes moved.");
  for (const std::string& gone : {a, b, c}) EXPECT_FALSE(Exists(gone)) << gone;
  EXPECT_FALSE(Exists(scratch_ / "tmp/sub"));  // the sweep removed it, as with --delete
  EXPECT_EQ(ReadFile(trash_ + "/files/a.tmp"), "12345");

  // A later pass: undo without an id takes it, not the first.
  const std::string d = scratch_.MakeFile("tmp/d.tmp", "4444");
  // A second pass makes a second record, so undo without an id must choose between the two.
  ASSERT_EQ(Lines(Run({"qc", "--trash"}).out).back(),
            "Moved 1 file to the Trash, 0 left; 4 bytes moved.");

  const Outcome list = Run({"undo", "--list"});
  EXPECT_EQ(list.status, 0);
  const std::vector<std::string> passes = Lines(list.out);
  ASSERT_EQ(passes.size(), 2u) << list.out;
  // "undo --list" prints one line per pass, oldest first, ending with a tab, the entry count, a
  // tab and the byte count; the id is the text before the first tab.
  EXPECT_TRUE(passes[0].ends_with("\t3\t8")) << passes[0];
  EXPECT_TRUE(passes[1].ends_with("\t1\t4")) << passes[1];
  const std::string firstId = passes[0].substr(0, passes[0].find('\t'));
  const std::string lastId = passes[1].substr(0, passes[1].find('\t'));

  // Without an id, undo restores the latest pass only, so a stays in the Trash.
  const Outcome last = Run({"undo"});
  EXPECT_EQ(last.status, 0) << last.err;
  EXPECT_EQ(last.out, "Restored 1 entry of pass " + lastId + ", 0 left in the Trash; 4 bytes.\n");
  EXPECT_EQ(ReadFile(d), "4444");
  EXPECT_FALSE(Exists(a));

  // The first pass by its id; one file's place is taken meanwhile: it stays in the Trash.
  scratch_.MakeFile("vartmp/c.log", "newer");
  // c.log's place is taken by a new file, so only a and b come back (5 + 1 = 6 bytes), c stays in
  // the Trash, and the status is 1.
  const Outcome first = Run({"undo", firstId});
  EXPECT_EQ(first.status, 1);
  EXPECT_EQ(first.out,
            "Restored 2 entries of pass " + firstId + ", 1 left in the Trash; 6 bytes.\n");
  EXPECT_EQ(first.err, "ostrel-clean undo: kept " + c + ": another entry has its name\n");
  EXPECT_EQ(ReadFile(a), "12345");
  EXPECT_EQ(ReadFile(b), "1");  // its folder made again
  EXPECT_EQ(ReadFile(c), "newer");
  EXPECT_EQ(ReadFile(trash_ + "/files/c.log"), "22");
  const std::vector<std::string> left = Lines(Run({"undo", "--list"}).out);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].substr(0, left[0].find('\t')), firstId);
  // The partly undone pass stays listed, now with one entry of 2 bytes.
  EXPECT_TRUE(left[0].ends_with("\t1\t2")) << left[0];
}

TEST_F(TrashUndoCommandTest, PpMovesEmptyFoldersAndUndoMakesThemAgain) {
  scratch_.MakeFolder("fixed/outer/inner");
  scratch_.MakeFolder("fixed/other");
  const Outcome moved = Run({"pp", "--drive", scratch_ / "fixed", "--trash"});
  EXPECT_EQ(moved.status, 0) << moved.err;
  EXPECT_NE(moved.out.find("Moved "), std::string::npos) << moved.out;
  EXPECT_NE(moved.out.find(" to the Trash, 0 left.\n"), std::string::npos) << moved.out;
  EXPECT_FALSE(Exists(scratch_ / "fixed/other"));
  // The empty folders are gone from the drive; undo must bring back both other and the nested
  // inner.
  EXPECT_FALSE(Exists(scratch_ / "fixed/outer/inner"));
  const Outcome undone = Run({"undo"});
  EXPECT_EQ(undone.status, 0) << undone.out << undone.err;
  EXPECT_TRUE(std::filesystem::is_directory(scratch_ / "fixed/outer/inner"));
  EXPECT_TRUE(std::filesystem::is_directory(scratch_ / "fixed/other"));
  // Undo leaves nothing behind in the Trash's files folder.
  EXPECT_TRUE(std::filesystem::is_empty(trash_ + "/files"));
}

// What was kept, with its reason on standard error, and its bytes out of the summary.
TEST_F(TrashUndoCommandTest, FcReportsWhatItKeptAndWhy) {
  const std::string free = scratch_.MakeFile("fixed/free.tmp", "123");
  const std::string locked = scratch_.MakeFile("fixed/locked.tmp", "4567");
  // Mode 0444 clears the owner's write bit, which the command reports as read-only and keeps.
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  const Outcome outcome = Run({"fc", "--category", "tmp", "--trash"});
  EXPECT_EQ(outcome.status, 3);  // a pass that kept entries
  EXPECT_EQ(Lines(outcome.out).back(), "Moved 1 file to the Trash, 1 left; 3 bytes moved.")
      << outcome.out;
  EXPECT_EQ(outcome.err, "ostrel-clean fc: kept " + locked + ": read-only\n");
  EXPECT_TRUE(Exists(locked));
  EXPECT_FALSE(Exists(free));
}

// No record, no move: a state folder that cannot be made keeps every file, says why, fails.
TEST_F(TrashUndoCommandTest, APassWhoseRecordCannotBeWrittenMovesNothingAndFails) {
  const std::string file = scratch_.MakeFile("tmp/a.tmp", "a");
  // A plain file where a folder would have to be makes the state folder impossible to create.
  const std::string blocker = scratch_.MakeFile("blocked", "a file where a folder should be");
  // This override replaces the fixture's XDG_STATE_HOME for this test only.
  test::EnvOverride state("XDG_STATE_HOME", blocker + "/state");
  const Outcome outcome = Run({"qc", "--trash"});
  EXPECT_EQ(outcome.status, 1);
  // Without a record nothing is moved: 0 files go to the Trash, 1 is left, and the status is 1.
  EXPECT_EQ(Lines(outcome.out).back(), "Moved 0 files to the Trash, 1 left; 0 bytes moved.");
  EXPECT_NE(outcome.err.find("kept " + file + ": no record for undo can be written\n"),
            std::string::npos)
      << outcome.err;
  EXPECT_NE(outcome.err.find("nothing was moved to the Trash without it"), std::string::npos);
  EXPECT_EQ(ReadFile(file), "a");
  EXPECT_FALSE(Exists(trash_ + "/files/a.tmp"));
}

// What lies in the Trash is no junk: Full clear over the home folder neither lists nor moves
// nor deletes it; emptying the Trash (Quick clear's Trash location) deletes even with --trash.
TEST_F(TrashUndoCommandTest, TheTrashIsNeverJunk) {
  scratch_.MakeFile("fixed/h.tmp", "h");
  // A first pass puts h.tmp into the Trash, below the scratch folder.
  ASSERT_EQ(Run({"fc", "--category", "tmp", "--trash"}).status, 0);
  ASSERT_EQ(ReadFile(trash_ + "/files/h.tmp"), "h");
  for (const char* how : {"--trash", "--delete"}) {
    // The drive is now the whole scratch folder, which contains the Trash; neither action may list
    // or touch what lies there.
    const Outcome again = Run({"fc", "--drive", scratch_.path(), "--category", "tmp", how});
    EXPECT_EQ(again.out.find("h.tmp"), std::string::npos) << again.out;
    EXPECT_EQ(ReadFile(trash_ + "/files/h.tmp"), "h");
    EXPECT_TRUE(Exists(trash_ + "/info/h.tmp.trashinfo"));
  }
}

// ESC and BEL become octal escapes, newline and tab become \n and \t, carriage return becomes
// \015, a backslash is doubled, DEL becomes \177, and bytes of 0x80 and above pass unchanged.
TEST(TerminalTextTest, ControlBytesAreEscapedAsLsDoes) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain name.tmp", "plain name.tmp"},
      {"\x1b]0;title\x07.tmp", "\\033]0;title\\007.tmp"},
      {"line\nbreak\ttab\r", "line\\nbreak\\ttab\\015"},
      {"back\\slash", "back\\\\slash"},
      {"\x7f\xc3\xa4\xff", "\\177\xc3\xa4\xff"},  // other bytes, UTF-8 or not, stay
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(EscapedForTerminal(name), shown) << shown;
  // With false, ForStream returns the bytes untouched.
  EXPECT_EQ(ForStream("a\x1b", false), "a\x1b");  // a pipe gets the exact bytes
}

TEST_F(TrashUndoCommandTest, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"qc", "--delete", "--trash"}, "--delete and --trash exclude each other"},
      {{"undo", "--list", "x"}, "--list takes no pass"},
      {{"undo", "a", "b"}, "unexpected argument 'b'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
  }
  // A well-formed but unknown pass id is no usage error: the status is 1 and the message names the
  // id.
  const Outcome none = Run({"undo", "no-such-pass"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "ostrel-clean undo: no pass no-such-pass\n");
}

}  // namespace
}  // namespace ostrel::cli
