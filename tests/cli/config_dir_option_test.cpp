#include <gtest/gtest.h>

#include <sstream>

#include "cli/command.h"
#include "cli/run.h"
#include "platform/path.h"
#include "platform/process.h"
#include "support/scratch_folder.h"

namespace ostrel::cli {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome RunInProcess(const std::vector<std::string>& args) {
  platform::Services services = platform::CreateNativeServices();
  std::ostringstream out, err;
  const int status = Run(args, out, err, services);
  return {status, out.str(), err.str()};
}

TEST(ConfigDirOptionTest, HelpNamesTheOption) {
  const Outcome outcome = RunInProcess({"--help"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.out.find("--config-dir"), std::string::npos);
}

TEST(ConfigDirOptionTest, AcceptedBeforeTheCommandInBothSpellings) {
  test::ScratchFolder scratch;
  EXPECT_EQ(RunInProcess({"--config-dir", scratch.path(), "--version"}).status, 0);
  EXPECT_EQ(RunInProcess({"--config-dir=" + scratch.path(), "--version"}).status, 0);
}

TEST(ConfigDirOptionTest, MissingOrEmptyFolderIsAUsageError) {
  EXPECT_EQ(RunInProcess({"--config-dir"}).status, 2);
  const Outcome empty = RunInProcess({"--config-dir=", "drives"});
  EXPECT_EQ(empty.status, 2);
  EXPECT_NE(empty.err.find("--config-dir"), std::string::npos);
}

TEST(ConfigDirOptionTest, FolderHoldsConfigAndIgnoreFiles) {
  test::ScratchFolder scratch;
  platform::Services services = platform::CreateNativeServices();
  GlobalOptions options;
  options.configDir = scratch.path() + platform::kPathSeparator;
  const settings::ProgramFolders folders = options.Folders(*services.fileSystem);
  EXPECT_EQ(folders.ConfigIni(), scratch / "Config.ini");
  EXPECT_EQ(folders.IgnoreIni(), scratch / "ignore.ini");
  EXPECT_EQ(folders.appDir, platform::ExecutableFolder());

  const settings::ProgramFolders usual = GlobalOptions{}.Folders(*services.fileSystem);
  EXPECT_NE(usual.settingsDir, scratch.path());
}

}  // namespace
}  // namespace ostrel::cli
