// ostrel-clean --lang NAME, and the texts of the stored language.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "platform/drives.h"
#include "support/build_paths.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"

namespace ostrel::cli {
namespace {

// A fixed list, one fixed and one removable drive, so the output of "drives" is known on each
// platform.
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
  // Only the drives are replaced; the file system stays native.
  services.drives = std::make_unique<TwoDrives>();
  std::ostringstream out, err;
  const int status = Run(args, out, err, services);
  return {status, out.str(), err.str()};
}

// No language file for the name, so the built-in English texts are used.
TEST(LangOptionTest, ALanguageWithoutFileGivesTheEnglishWords) {
  ostrel::test::ScratchFolder settings;
  const Outcome outcome =
      RunInProcess({"--config-dir", settings.path(), "--lang", "Klingon", "drives"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
#ifdef _WIN32
  EXPECT_EQ(outcome.out, "C - Local disk\nF - Removable disk\nC:\\;F:\\;\n");
#else
  // The last line joins the roots with ";", each ending in a separator, so "/media/stick" becomes
  // "/media/stick/".
  EXPECT_EQ(outcome.out, "/ - Local disk\n/media/stick - Removable disk\n/;/media/stick/;\n");
#endif
}

TEST(LangOptionTest, TheOptionNeedsAName) {
  // --lang after the command is not a global option, so this is a usage error.
  const Outcome outcome = RunInProcess({"drives", "--lang", "Russian"});
  EXPECT_EQ(outcome.status, 2);
  // With no name, standard error has to mention the option.
  const Outcome missing = RunInProcess({"--lang"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("--lang"), std::string::npos) << missing.err;
}

// Runs the built program as a separate process, the arguments given as one string.
ostrel::test::ProgramRun RunCli(const std::string& arguments) {
  return ostrel::test::RunProgram(::ostrel::test::CleanProgram(), arguments);
}

// The first line the program prints, without the console's "\r" on Windows.
std::string FirstLine(const std::string& output) {
  // With no newline, find gives npos and substr keeps the whole output.
  std::string line = output.substr(0, output.find('\n'));
#ifdef _WIN32
  if (!line.empty() && line.back() == '\r') line.pop_back();
#endif
  return line;
}

// The build puts the shipped language files beside the program, as an installation does. The
// first drive is the root file system on POSIX and C: on Windows.
TEST(LangOptionProgramTest, TheBuiltProgramSpeaksTheChosenOrStoredLanguage) {
#ifdef _WIN32
  const std::string drive = "C - ";
  const char quote = '"';
#else
  const std::string drive = "/ - ";
  const char quote = '\'';
#endif
  ostrel::test::ScratchFolder settings;
  settings.MakeFile("Config.ini", "[Main]\nLang=Russian\n");
  // The path is quoted because the arguments go to the program as a single string.
  const std::string configDir = "--config-dir " + (quote + settings.path() + quote) + " ";
  struct Case {
    std::string arguments;
    std::string firstLine;
  };
  // "russian" shows the name is matched regardless of case; "Local drive" from the shipped English
  // file differs from the built-in "Local disk".
  const Case cases[] = {
      {"--lang Russian drives", drive + "Локальный диск"},
      {"--lang russian drives", drive + "Локальный диск"},
      {"--lang German drives", drive + "Lokaler Datenträger"},
      {configDir + "drives", drive + "Локальный диск"},
      {configDir + "--lang English drives", drive + "Local drive"},  // the shipped English file
      {configDir + "--lang Nowhere drives", drive + "Local disk"},   // the built-in text
  };
  for (const Case& c : cases) {
    const ostrel::test::ProgramRun run = RunCli(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << c.arguments;
    EXPECT_EQ(FirstLine(run.output), c.firstLine) << c.arguments;
  }
}

#ifndef _WIN32
// --lang holds for the tools too, over the stored language: Quick clear's totals line.
TEST(LangOptionProgramTest, TheToolsSpeakTheChosenLanguage) {
  // Only TempDir is chosen among the Quick clear locations named here.
  ostrel::test::ScratchFolder settings;
  settings.MakeFile("Config.ini",
                    "[Main]\nLang=Russian\n[QC]\nTempDir=1\nWindowsTempDir=0\nCache=0\n"
                    "History=0\nCookies=0\nRecent=0\n");
  const std::string configDir = "--config-dir '" + settings.path() + "' ";
  // The German texts come from --lang although the stored language is Russian; without the option
  // the Russian totals line appears.
  EXPECT_NE(RunCli(configDir + "--lang German qc").output.find("Dateien insgesamt: "),
            std::string::npos);
  EXPECT_NE(RunCli(configDir + "qc").output.find("Всего файлов: "), std::string::npos);
}
#endif

}  // namespace
}  // namespace ostrel::cli
