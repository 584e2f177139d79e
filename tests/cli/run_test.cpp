/*
 * Tests the command-line entry point two ways: in process, where RunInProcess hands Run a fake
 * drive list and captures both streams and the status, and on POSIX by launching the built program
 * on the real machine. Help and version print to standard output with status 0. Usage errors print
 * only to standard error, with status 2.
 */
#include "cli/run.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ostrel/program_info.h"
#include "platform/drives.h"
#include "support/build_paths.h"

namespace ostrel::cli {
namespace {

// Two fixed drives and a removable one between them in the platform's order.
class FakeDrives : public platform::Drives {
 public:
  // Removable D sits between fixed C and E, so the expected output C, E, D shows the fixed drives
  // printed ahead of the removable one.
  std::vector<platform::DriveRoot> List() override {
#ifdef _WIN32
    return {{"C:\\", platform::DriveKind::kFixed},
            {"D:\\", platform::DriveKind::kRemovable},
            { "E:\\",
              platform::DriveKind::kFixed }};
#else
    return {{"/", platform::DriveKind::kFixed},
            {"/media/stick", platform::DriveKind::kRemovable},
            {"/home", platform::DriveKind::kFixed}};
#endif
  }
};

// Exit status and the full text that one run wrote to each stream.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome RunInProcess(const std::vector<std::string>& args) {
  platform::Services services;
  // The fake replaces the machine's real drive listing, so the output is the same everywhere.
  services.drives = std::make_unique<FakeDrives>();
  std::ostringstream out, err;
  const int status = Run(args, out, err, services);
  return {status, out.str(), err.str()};
}

TEST(CliTest, HelpListsTheCommands) {
  const Outcome outcome = RunInProcess({"--help"});
  EXPECT_EQ(outcome.status, 0);
  // rfind from position 0 can only match at the start, so this checks that the output begins with
  // the usage line.
  EXPECT_EQ(outcome.out.rfind("Usage: ostrel-clean", 0), 0u);
  EXPECT_NE(outcome.out.find("\n  drives "), std::string::npos);
  EXPECT_NE(outcome.out.find("--version"), std::string::npos);
  EXPECT_EQ(outcome.err, "");
}

TEST(CliTest, VersionNamesTheProgram) {
  const Outcome outcome = RunInProcess({"--version"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, std::string(info::kProgramName) + " " + info::kVersion + "\n");
}

TEST(CliTest, DrivesPrintsTheItemsThenTheLocation) {
  const Outcome outcome = RunInProcess({"drives"});
  EXPECT_EQ(outcome.status, 0);
#ifdef _WIN32
  EXPECT_EQ(outcome.out,
            "C - Local disk\n"
            "E - Local disk\n"
            "D - Removable disk\n"
            "C:\\;E:\\;D:\\;\n");
#else
  // Each item line names a root and its kind. The last line joins the roots, each ending in a
  // separator and ';': "/home" becomes "/home/;" while "/" stays "/;".
  EXPECT_EQ(outcome.out,
            "/ - Local disk\n"
            "/home - Local disk\n"
            "/media/stick - Removable disk\n"
            "/;/home/;/media/stick/;\n");
#endif
  EXPECT_EQ(outcome.err, "");
}

TEST(CliTest, ACommandExplainsItself) {
  const Outcome outcome = RunInProcess({"drives", "--help"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out.rfind("Usage: ostrel-clean drives", 0), 0u);
}

TEST(CliTest, UsageErrorsGoToTheErrorStreamWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{}, "ostrel-clean: no command given"},
      {{"bogus"}, "ostrel-clean: unknown command 'bogus'"},
      {{"--bogus", "drives"}, "ostrel-clean: unknown option '--bogus'"},
      {{"--help=yes"}, "ostrel-clean: option '--help' takes no value"},
      {{"drives", "--all"}, "ostrel-clean drives: unknown option '--all'"},
      {{"drives", "extra"}, "ostrel-clean drives: unexpected argument 'extra'"},
  };
  // Each case must exit with 2, leave standard output empty and begin standard error with its
  // message. The message is streamed on failure so the failing case can be told apart.
  for (const Case& c : cases) {
    const Outcome outcome = RunInProcess(c.args);
    EXPECT_EQ(outcome.status, 2) << c.message;
    EXPECT_EQ(outcome.out, "") << c.message;
    EXPECT_EQ(outcome.err.rfind(c.message, 0), 0u) << outcome.err;
  }
}

// The drive texts are those of the POSIX build.
#if !defined(_WIN32)
ostrel::test::ProgramRun RunCli(const std::string& arguments) {
  return ostrel::test::RunProgram(::ostrel::test::CleanProgram(), arguments);
}

TEST(CliProgramTest, TheBuiltProgramListsThisMachinesDrives) {
  const ostrel::test::ProgramRun run = RunCli("drives");
  const std::string& output = run.output;
  EXPECT_EQ(run.exitCode, 0);
  // The root comes first; every line but the last is an item, the last a Location text.
  EXPECT_EQ(output.rfind("/ - Local disk\n", 0), 0u) << output;
  std::istringstream lines(output);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  ASSERT_GE(all.size(), 2u);
  // Every line but the last must hold the " - " that separates a root from its kind.
  for (std::size_t i = 0; i + 1 < all.size(); ++i) EXPECT_NE(all[i].find(" - "), std::string::npos);
  EXPECT_EQ(all.back().rfind("/;", 0), 0u);
  EXPECT_EQ(all.back().back(), ';');

  // The built program must also exit with 2 on an unknown command.
  EXPECT_EQ(RunCli("no-such-command").exitCode, 2);
}
#endif

}  // namespace
}  // namespace ostrel::cli
