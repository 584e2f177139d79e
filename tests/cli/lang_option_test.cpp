// ostrel-clean --lang NAME, and the texts of the stored language.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "platform/drives.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

namespace ostrel::cli {
namespace {

class TwoDrives : public platform::Drives {
 public:
  std::vector<platform::DriveRoot> List() override {
#ifdef _WIN32
    return {{"C:\\", platform::DriveKind::kFixed}, { "F:\\", platform::DriveKind::kRemovable }};
#else
    return {{"/", platform::DriveKind::kFixed}, {"/media/stick", platform::DriveKind::kRemovable}};
#endif
  }
};

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome RunInProcess(const std::vector<std::string>& args) {
  platform::Services services = platform::CreateNativeServices();
  services.drives = std::make_unique<TwoDrives>();
  std::ostringstream out, err;
  const int status = Run(args, out, err, services);
  return {status, out.str(), err.str()};
}

TEST(LangOptionTest, ALanguageWithoutFileGivesTheEnglishWords) {
  ostrel::test::ScratchFolder settings;
  const Outcome outcome =
      RunInProcess({"--config-dir", settings.path(), "--lang", "Klingon", "drives"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
#ifdef _WIN32
  EXPECT_EQ(outcome.out, "C - Local disk\nF - Removable disk\nC:\\;F:\\;\n");
#else
  EXPECT_EQ(outcome.out, "/ - Local disk\n/media/stick - Removable disk\n/;/media/stick/;\n");
#endif
}

TEST(LangOptionTest, TheOptionNeedsAName) {
  const Outcome outcome = RunInProcess({"drives", "--lang", "Russian"});
  EXPECT_EQ(outcome.status, 2);
  const Outcome missing = RunInProcess({"--lang"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("--lang"), std::string::npos) << missing.err;
}

// The drive texts are those of the POSIX build.
#if defined(OSTREL_CLEAN_EXE) && !defined(_WIN32)
ostrel::test::ProgramRun RunCli(const std::string& arguments) {
  return ostrel::test::RunProgram(OSTREL_CLEAN_EXE, arguments);
}

// The build puts the shipped language files beside the program, as an installation does.
TEST(LangOptionProgramTest, TheBuiltProgramSpeaksTheChosenOrStoredLanguage) {
  ostrel::test::ScratchFolder settings;
  settings.MakeFile("Config.ini", "[Main]\nLang=Russian\n");
  const std::string configDir = "--config-dir '" + settings.path() + "' ";
  struct Case {
    std::string arguments;
    std::string firstLine;
  };
  const Case cases[] = {
      {"--lang Russian drives", "/ - Локальный диск"},
      {"--lang russian drives", "/ - Локальный диск"},
      {"--lang German drives", "/ - Lokaler Datenträger"},
      {configDir + "drives", "/ - Локальный диск"},
      {configDir + "--lang English drives", "/ - Local disk"},
      {configDir + "--lang Nowhere drives", "/ - Local disk"},
  };
  for (const Case& c : cases) {
    const ostrel::test::ProgramRun run = RunCli(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << c.arguments;
    EXPECT_EQ(run.output.substr(0, run.output.find('\n')), c.firstLine) << c.arguments;
  }
}
#endif

}  // namespace
}  // namespace ostrel::cli
