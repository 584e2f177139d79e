// The built program ends as usual when a file it reads for lookups is a FIFO or a link to an
// endless device: it takes them as unreadable instead of waiting or reading without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/test_env.h"
#include "support/build_paths.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

namespace ostrel::cli {
namespace {

using ostrel::test::EnvOverride;

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

TEST(PosixOddSettingsFilesTest, QcEndsWithAFifoForUserDirsAndALinkToDevZeroForTheMimeGlobs) {
  ostrel::test::ScratchFolder scratch;
  const std::string config = scratch.MakeFolder("config");
  const std::string data = scratch.MakeFolder("data");
  const std::string tmp = scratch.MakeFolder("tmp");
  // Only the temporary folder, which points into the scratch folder, is scanned.
  scratch.MakeFile("settings/Config.ini",
                   "[QC]\nTempDir=1\nWindowsTempDir=0\nCache=0\nHistory=0\nCookies=0\nRecent=0\n");
  scratch.MakeFile("tmp/a.tmp", "12345");
  ASSERT_EQ(::mkfifo((config + "/user-dirs.dirs").c_str(), 0600), 0);
  scratch.MakeFolder("data/mime");
  ASSERT_EQ(::symlink("/dev/zero", (data + "/mime/globs2").c_str()), 0);
  EnvOverride home("HOME", scratch.MakeFolder("home"));
  EnvOverride configHome("XDG_CONFIG_HOME", config);
  EnvOverride dataHome("XDG_DATA_HOME", data);
  EnvOverride cacheHome("XDG_CACHE_HOME", scratch.MakeFolder("cache"));
  EnvOverride tmpDir("TMPDIR", tmp);

  // `timeout` ends a run that hangs, with status 124, so the test never waits for ever.
  const ostrel::test::ProgramRun run = ostrel::test::RunProgram(
      "timeout", "10 " + Quoted(::ostrel::test::CleanProgram()) + " --config-dir " +
                     Quoted(scratch / "settings") + " qc");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.substr(0, run.output.find('\t')), "a.tmp") << run.output;
  EXPECT_NE(run.output.find("Total files: 1."), std::string::npos) << run.output;
}

}  // namespace
}  // namespace ostrel::cli
