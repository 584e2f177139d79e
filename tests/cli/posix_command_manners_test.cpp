// How the listing commands behave as command-line programs: usage errors and exit statuses,
// the progress line on a terminal (a pseudo-terminal here) and never on a pipe, and Ctrl-C
// (a real SIGINT, raised from inside the scan or the deletion) stopping them cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/progress_line.h"
#include "cli/run.h"
#include "platform/interrupt.h"
#include "platform/services.h"
#include "support/scratch_folder.h"
#include "tools/pp_el_context.h"

namespace ostrel::cli {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Everything that is waiting to be read from `fd`, without blocking.
std::string Drain(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

// Raises SIGINT (once) when the scan lists the folder `stopAt`, or at the first deletion.
class InterruptingFileSystem : public tools::test::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  std::string stopAt;
  bool atDeletion = false;

  bool List(const std::string& folder, std::string_view mask,
            platform::DirListing& entries) override {
    if (!stopAt.empty() && folder.find(stopAt) != std::string::npos) Interrupt();
    return ForwardingFileSystem::List(folder, mask, entries);
  }
  platform::DeletionOutcome DeleteListedFile(const std::string& path,
                                             const platform::FileId& expected) override {
    if (atDeletion) Interrupt();
    return ForwardingFileSystem::DeleteListedFile(path, expected);
  }

 private:
  void Interrupt() {
    if (raised_.exchange(true)) return;
    raise(SIGINT);
  }
  std::atomic<bool> raised_{false};
};

class CommandMannersTest : public ::testing::Test {
 protected:
  CommandMannersTest() {
    config_ = scratch_.MakeFolder("config");
    for (int i = 0; i < 20; ++i) scratch_.MakeFile("tree/a/f" + std::to_string(i) + ".tmp", "x");
    scratch_.MakeFile("tree/a/keep.txt", "k");
    scratch_.MakeFile("tree/b/g.log", "yy");
    scratch_.MakeFolder("tree/empty");
    tree_ = scratch_ / "tree";
    platform::ClearInterrupt();
  }
  ~CommandMannersTest() override { platform::ClearInterrupt(); }

  Outcome Run(std::vector<std::string> args, int progressFd = -1,
              platform::FileSystem* wrapper = nullptr) {
    args.insert(args.begin(), {"--config-dir", config_});
    platform::Services services = platform::CreateNativeServices();
    std::unique_ptr<platform::FileSystem> native;
    if (wrapper != nullptr) {
      native = std::move(services.fileSystem);
      services.fileSystem.reset(wrapper);
    }
    std::ostringstream out, err;
    const int status = cli::Run(args, out, err, services, progressFd);
    if (wrapper != nullptr) services.fileSystem.release();
    return {status, out.str(), err.str()};
  }

  // Invalid shortcuts in the user's menu folder, in sub-folders a, b and c, for `el`; the
  // folders of all users (system folders, never searched) are not chosen.
  std::vector<std::string> MakeMenuShortcuts() {
    scratch_.MakeFile("config/Config.ini", "[EL]\nProgramsAllUsers=0\nDesktopAllUsers=0\n");
    const std::string menu = std::string(std::getenv("XDG_DATA_HOME")) + "/applications/";
    std::vector<std::string> made;
    for (const char* folder : {"a", "b", "c"}) {
      const std::string path = menu + folder + "/gone-" + folder + ".desktop";
      std::filesystem::create_directories(menu + folder);
      std::ofstream(path) << "[Desktop Entry]\nType=Application\nExec=" << tree_ << "/gone\n";
      made.push_back(path);
    }
    return made;
  }

  std::size_t TmpFilesLeft() const {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(tree_ + "/a")) {
      if (entry.path().extension() == ".tmp") ++count;
    }
    return count;
  }

  test::ScratchFolder scratch_;
  std::string config_;
  std::string tree_;
};

TEST_F(CommandMannersTest, UsageErrorsAndExitStatuses) {
  const std::string missing = scratch_ / "missing";
  const std::string file = scratch_.MakeFile("plain-file", "p");
  struct Case {
    std::vector<std::string> args;
    int status;
    bool out;         // something on standard output
    std::string err;  // a part of standard error ("" : nothing at all)
  };
  const Case cases[] = {
      {{"search"}, 2, false, "no folder to search"},
      {{"search", "--location", ";"}, 2, false, "no folder to search"},
      {{"search", "--name", "*.tmp"}, 2, false, "Run 'ostrel-clean search --help'"},
      {{"search", "--location", missing}, 1, false, missing},
      {{"search", "--location", file}, 1, false, file},
      {{"search", "--location", tree_ + "/b", "--location", missing}, 1, true, missing},
      {{"search", "--location", tree_, "--name", "*.none"}, 0, false, ""},
      {{"search", "--location", tree_, "--name", "*.none", "--json"}, 0, true, ""},
      {{"search", "--location", tree_, "--json", "--null"}, 2, false, "--json and --null"},
      {{"qc", "--json", "--null"}, 2, false, "--json and --null"},
      {{"pp", "--drive", missing}, 1, false, missing},
      {{"pp", "--drive", file}, 1, false, file},
      {{"pp", "--drive", missing, "--json"}, 1, true, missing},
      {{"fc", "--drive", missing, "--category", "tmp"}, 1, false, missing},
      {{"pp", "--drive", tree_, "--quiet"}, 0, true, ""},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.args);
    std::string line;
    for (const auto& arg : c.args) line += arg + " ";
    EXPECT_EQ(outcome.status, c.status) << line << outcome.err;
    EXPECT_EQ(!outcome.out.empty(), c.out) << line << "[" << outcome.out << "]";
    if (c.err.empty()) {
      EXPECT_EQ(outcome.err, "") << line;
    } else {
      EXPECT_NE(outcome.err.find(c.err), std::string::npos) << line << outcome.err;
    }
  }
}

TEST_F(CommandMannersTest, RepeatedLocationsAndNamesAddUp) {
  const Outcome outcome = Run({"search", "--location", tree_ + "/a", "--location", tree_ + "/b",
                               "--name", "keep.txt", "--name", "*.log"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, tree_ + "/a/keep.txt\n" + tree_ + "/b/g.log\n");
}

// The line is drawn on a terminal and erased at the end; a pipe, and --quiet, get nothing.
TEST_F(CommandMannersTest, ProgressLineOnATerminalOnly) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const std::vector<std::vector<std::string>> commands = {
      {"search", "--location", tree_},
      {"search", "--location", tree_, "--threaded"},
      {"fc", "--drive", tree_, "--category", "tmp"},
      {"pp", "--drive", tree_},
      {"el"},
  };
  MakeMenuShortcuts();
  for (const auto& args : commands) {
    const Outcome onTerminal = Run(args, slave);
    EXPECT_EQ(onTerminal.status, 0) << args[0] << onTerminal.err;
    const std::string drawn = Drain(master);
    EXPECT_NE(drawn.find(" folders, "), std::string::npos) << args[0] << drawn;
    // The walk of the search draws at its first folder; a tool's scan at its first turn.
    if (args[0] == "search") {
      EXPECT_NE(drawn.find("/tree/"), std::string::npos) << drawn;
    }
    EXPECT_TRUE(drawn.ends_with("\r\x1b[K")) << args[0] << drawn;
    // The listing itself is the same as without a terminal.
    const Outcome onPipe = Run(args, pipeFds[1]);
    EXPECT_EQ(onPipe.out, onTerminal.out) << args[0];
    EXPECT_EQ(Drain(pipeFds[0]), "") << args[0];
    std::vector<std::string> quiet = args;
    quiet.push_back("--quiet");
    Run(quiet, slave);
    EXPECT_EQ(Drain(master), "") << args[0];
  }
  close(master);
  close(slave);
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST(ProgressTextTest, FitsTheWidthAndKeepsTheFolderEnd) {
  struct Case {
    ProgressFigures figures;
    int width;
    std::string text;
  };
  const Case cases[] = {
      {{.folders = 3, .finds = 2, .bytes = 0, .folder = "/a/b"},
       80,
       "3 folders, 2 found, 0 b  /a/b"},
      {{.folders = 3, .finds = 2, .bytes = 0, .folder = "/very/long/folder/name"},
       32,
       "3 folders, 2 found, 0 b  ...ame"},
      {{.folders = 1, .finds = 0, .bytes = 0, .folder = "/new\nline"},
       80,
       "1 folders, 0 found, 0 b  /new?line"},
      {{.folders = 1, .finds = 0, .bytes = 0, .folder = "/\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc"},
       31,
       "1 folders, 0 found, 0 b  /\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc"},
      {{.folders = 1,
        .finds = 0,
        .bytes = 0,
        .folder = "/\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbcx"},
       31,
       "1 folders, 0 found, 0 b  ...\xc3\xbcx"},
      {{.folder = "/x", .done = 5, .total = 9}, 80, "deleting 5 of 9  /x"},
      {{.folders = 123456, .finds = 0, .bytes = 0, .folder = "/x"}, 10, "123456 fo"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressText(c.figures, c.width), c.text) << c.width;
  }
}

// SIGINT during the scan: the finds so far are listed, nothing is deleted, the status is 130.
TEST_F(CommandMannersTest, CtrlCStopsTheScanAndDeletesNothing) {
  platform::InstallInterruptHandler();
  scratch_.MakeFile("tree/z/late.tmp", "z");
  auto native = platform::CreateNativeFileSystem();
  InterruptingFileSystem fs(*native);
  fs.stopAt = "/tree/b";
  const Outcome outcome = Run({"fc", "--drive", tree_, "--category", "tmp", "--delete"}, -1, &fs);
  EXPECT_EQ(outcome.status, 130) << outcome.err;
  EXPECT_NE(outcome.err.find("interrupted"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.out.find("Deleted"), std::string::npos) << outcome.out;
  EXPECT_EQ(TmpFilesLeft(), 20u);
  EXPECT_TRUE(std::filesystem::exists(tree_ + "/z/late.tmp"));
}

// The invalid-shortcut search runs on the command's own thread: SIGINT there stops it as well,
// what it found is listed, nothing is deleted, the status is 130.
TEST_F(CommandMannersTest, CtrlCStopsTheShortcutSearchAndDeletesNothing) {
  platform::InstallInterruptHandler();
  const std::vector<std::string> shortcuts = MakeMenuShortcuts();
  auto native = platform::CreateNativeFileSystem();
  InterruptingFileSystem fs(*native);
  fs.stopAt = "/applications/b";
  const Outcome outcome = Run({"el", "--delete"}, -1, &fs);
  EXPECT_EQ(outcome.status, 130) << outcome.err;
  EXPECT_NE(outcome.err.find("interrupted; the list holds"), std::string::npos) << outcome.err;
  // Stopped before it reached the last folder; an interrupted search does not claim that
  // nothing is wrong.
  EXPECT_EQ(outcome.out.find("gone-c\t"), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.out.find("No errors"), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.out.find("Deleted"), std::string::npos) << outcome.out;
  for (const std::string& shortcut : shortcuts) {
    EXPECT_TRUE(std::filesystem::exists(shortcut)) << shortcut;
  }
}

// SIGINT during the deletion: the pass ends after the step at hand; the summary counts what
// went, and the files not reached are still there.
TEST_F(CommandMannersTest, CtrlCStopsTheDeletionAndCountsWhatWent) {
  platform::InstallInterruptHandler();
  auto native = platform::CreateNativeFileSystem();
  InterruptingFileSystem fs(*native);
  fs.atDeletion = true;
  const Outcome outcome =
      Run({"fc", "--drive", tree_, "--category", "tmp", "--delete", "--json"}, -1, &fs);
  EXPECT_EQ(outcome.status, 130) << outcome.err;
  std::smatch match;
  ASSERT_TRUE(std::regex_search(
      outcome.out, match,
      std::regex(
          R"(\{"summary":true,"rows":20,"bytes":20,"deleted":(\d+),"left":0,"bytes_done":\d+,"bytes_left":0,"to_trash":false\}\n$)")))
      << outcome.out;
  const std::size_t deleted = std::stoul(match[1]);
  EXPECT_GE(deleted, 1u);
  EXPECT_LT(deleted, 20u);
  EXPECT_EQ(TmpFilesLeft(), 20u - deleted);
}

TEST(InterruptTest, ASecondInterruptEndsTheProgramAtOnce) {
  platform::ClearInterrupt();
  EXPECT_EXIT(
      {
        platform::RequestInterrupt();
        if (!platform::InterruptRequested()) std::_Exit(3);
        platform::RequestInterrupt();
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(130), "");
}

}  // namespace
}  // namespace ostrel::cli
