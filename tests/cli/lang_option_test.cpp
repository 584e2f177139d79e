// ostrel-clean --lang NAME, and the texts of the stored language.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "platform/drives.h"
#include "support/scratch_folder.h"

namespace ostrel::cli {
namespace {

class TwoDrives : public platform::Drives {
 public:
  std::vector<platform::DriveRoot> List() override {
    return {{"/", platform::DriveKind::kFixed}, {"/media/stick", platform::DriveKind::kRemovable}};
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
  EXPECT_EQ(outcome.out, "/ - Local disk\n/media/stick - Removable disk\n/;/media/stick/;\n");
}

TEST(LangOptionTest, TheOptionNeedsAName) {
  const Outcome outcome = RunInProcess({"drives", "--lang", "Russian"});
  EXPECT_EQ(outcome.status, 2);
  const Outcome missing = RunInProcess({"--lang"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("--lang"), std::string::npos) << missing.err;
}

#ifdef OSTREL_CLEAN_EXE
std::string RunProgram(const std::string& arguments, int& status) {
  const std::string command = std::string(OSTREL_CLEAN_EXE) + " " + arguments + " 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string output;
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  status = pclose(pipe);
  return output;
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
    int status = -1;
    const std::string output = RunProgram(c.arguments, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.arguments;
    EXPECT_EQ(output.substr(0, output.find('\n')), c.firstLine) << c.arguments;
  }
}
#endif

}  // namespace
}  // namespace ostrel::cli
