/*
 * Tests the global --config-dir option by running cli::Run in process over native services. Help
 * has to name it; given before a command in either spelling, it makes the command read Config.ini
 * from that folder, which ReadRecorder checks by logging every path handed to ReadWholeFile before
 * forwarding it. A missing or empty value ends with status 2, and GlobalOptions::Folders puts
 * Config.ini and ignore.ini in the given folder while appDir stays the executable's folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/command.h"
#include "cli/run.h"
#include "platform/forwarding_file_system.h"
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

// The real file system, with the paths of the files read written down.
class ReadRecorder : public platform::ForwardingFileSystem {
 public:
  explicit ReadRecorder(std::unique_ptr<platform::FileSystem> inner)
      : ForwardingFileSystem(std::move(inner)) {}
  // The path is logged before forwarding, so reads that fail are listed too.
  bool ReadWholeFile(const std::string& path, std::string& contents) override {
    read.push_back(path);
    return Inner().ReadWholeFile(path, contents);
  }
  std::vector<std::string> read;
};

// A command reads its settings from the folder given before it, in either spelling.
TEST(ConfigDirOptionTest, AcceptedBeforeTheCommandInBothSpellings) {
  test::ScratchFolder scratch;
  scratch.MakeFile("Config.ini", "[Main]\nLang=Nowhere\n");
  const std::vector<std::vector<std::string>> spellings = {
      {"--config-dir", scratch.path(), "drives"}, {"--config-dir=" + scratch.path(), "drives"}};
  for (const auto& args : spellings) {
    platform::Services services = platform::CreateNativeServices();
    auto recorder = std::make_unique<ReadRecorder>(std::move(services.fileSystem));
    // Taken before the recorder moves into services; the object itself stays put, so the reference
    // still sees the reads after Run.
    const std::vector<std::string>& read = recorder->read;
    services.fileSystem = std::move(recorder);
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run(args, out, err, services), 0) << args[0] << err.str();
    // Contains, because the command reads other files as well.
    EXPECT_THAT(read, ::testing::Contains(scratch / "Config.ini")) << args[0];
  }
}

TEST(ConfigDirOptionTest, MissingOrEmptyFolderIsAUsageError) {
  // The option with no value at all.
  EXPECT_EQ(RunInProcess({"--config-dir"}).status, 2);
  // An empty value after "=" is refused by name in standard error.
  const Outcome empty = RunInProcess({"--config-dir=", "drives"});
  EXPECT_EQ(empty.status, 2);
  EXPECT_NE(empty.err.find("--config-dir"), std::string::npos);
}

TEST(ConfigDirOptionTest, FolderHoldsConfigAndIgnoreFiles) {
  test::ScratchFolder scratch;
  platform::Services services = platform::CreateNativeServices();
  GlobalOptions options;
  // With a trailing separator the paths come out the same as with plain scratch paths.
  options.configDir = scratch.path() + platform::kPathSeparator;
  const settings::ProgramFolders folders = options.Folders(*services.fileSystem);
  EXPECT_EQ(folders.ConfigIni(), scratch / "Config.ini");
  EXPECT_EQ(folders.IgnoreIni(), scratch / "ignore.ini");
  EXPECT_EQ(folders.appDir, platform::ExecutableFolder());

  // Without the option, the folder the program finds for itself.
  const settings::ProgramFolders usual = GlobalOptions{}.Folders(*services.fileSystem);
  EXPECT_EQ(usual.settingsDir,
            settings::NativeProgramFolders(*services.fileSystem, {}).settingsDir);
}

}  // namespace
}  // namespace ostrel::cli
