// A tool command whose listing cannot be written (standard output on a full device) ends with
// status 1 and a message before it deletes anything: nobody deletes what they were not shown.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/test_env.h"
#include "support/build_paths.h"
#include "support/posix_child_process.h"
#include "support/scratch_folder.h"

namespace ostrel::cli {
namespace {

using ostrel::test::EnvOverride;
using ostrel::test::Exists;

struct ProgramEnd {
  int status;
  std::string err;
};

// Runs the built program with its standard output on `outPath` and its messages in a file.
ProgramEnd RunWithOutputTo(const std::string& outPath, const std::string& errPath,
                           std::vector<std::string> args) {
  args.insert(args.begin(), ::ostrel::test::CleanProgram());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CLOEXEC);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(120);
    ::execv(argv[0], argv.data());
    ::_exit(121);
  }
  if (child < 0) return {-1, ""};
  return {ostrel::test::WaitForChild(child), ostrel::test::ReadFile(errPath)};
}

TEST(PosixLostListingTest, NoToolDeletesWhenItsListingCannotBeWritten) {
  ostrel::test::ScratchFolder scratch;
  const std::string data = scratch.MakeFolder("data");
  EnvOverride home("HOME", scratch.MakeFolder("home"));
  EnvOverride configHome("XDG_CONFIG_HOME", scratch.MakeFolder("config"));
  EnvOverride dataHome("XDG_DATA_HOME", data);
  EnvOverride cacheHome("XDG_CACHE_HOME", scratch.MakeFolder("cache"));
  EnvOverride tmpDir("TMPDIR", scratch.MakeFolder("tmp"));
  // Only the places below the scratch folder: the temporary folder for qc, the user's menu
  // for el.
  scratch.MakeFile("settings/Config.ini",
                   "[QC]\nTempDir=1\nWindowsTempDir=0\nCache=0\nHistory=0\nCookies=0\nRecent=0\n"
                   "[EL]\nProgramsCurrentUser=1\nDesktopCurrentUser=0\nProgramsAllUsers=0\n"
                   "DesktopAllUsers=0\n");
  struct Case {
    std::vector<std::string> args;
    std::string victim;  // what the command deletes when its listing is written
  };
  const Case cases[] = {
      {{"qc", "--delete"}, scratch.MakeFile("tmp/a.tmp", "12345")},
      {{"fc", "--drive", scratch.MakeFolder("fc"), "--category", "log", "--delete"},
       scratch.MakeFile("fc/app.log", "1")},
      {{"pp", "--drive", scratch.MakeFolder("pp"), "--delete"}, scratch.MakeFolder("pp/empty")},
      {{"el", "--delete"},
       scratch.MakeFile("data/applications/gone.desktop",
                        "[Desktop Entry]\nType=Application\nName=Gone\nExec=" + scratch.path() +
                            "/missing-tool\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::vector<std::string> args = {"--config-dir", scratch / "settings"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramEnd lost = RunWithOutputTo("/dev/full", scratch / "err.txt", args);
    EXPECT_EQ(lost.status, 1);
    EXPECT_NE(lost.err.find("ostrel-clean " + c.args.front() + ": "), std::string::npos)
        << lost.err;
    EXPECT_TRUE(Exists(c.victim));
    // The same run with a listing that is written deletes: the fixture is no dry run.
    const ProgramEnd shown = RunWithOutputTo("/dev/null", scratch / "err.txt", args);
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_FALSE(Exists(c.victim));
  }
}

}  // namespace
}  // namespace ostrel::cli
