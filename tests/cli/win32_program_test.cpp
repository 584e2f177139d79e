// The built Windows program, run as a user runs it: the system's drives and folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/build_paths.h"
#include "support/run_program.h"

namespace ostrel::cli {
namespace {

// Drops a trailing carriage return, so the program's CRLF output compares as plain lines; a last
// line without a newline is still kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Lower(std::string text) {
  // The cast to unsigned char keeps tolower defined for bytes above 127; both sides are lowercased
  // because Windows names match whatever their case.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

TEST(Win32ProgramTest, DrivesListsTheSystemDriveFirst) {
  const test::ProgramRun run = test::RunProgram(test::CleanProgram(), "drives");
  ASSERT_EQ(run.exitCode, 0);
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_GE(lines.size(), 2u) << run.output;
  // The first row is the system drive's item; the last line must start with its Location text
  // "C:\;".
  EXPECT_EQ(lines.front(), "C - Local disk");
  EXPECT_EQ(lines.back().rfind("C:\\;", 0), 0u) << lines.back();
}

TEST(Win32ProgramTest, SearchListsTheIniFilesOfTheWindowsFolder) {
  // What the folder holds, read here without the program.
  std::set<std::string> expected;
  // The expected set is read here without recursion, matching --no-subfolders; only regular files
  // whose extension is .ini in any case count.
  for (const auto& entry : std::filesystem::directory_iterator("C:\\windows")) {
    if (entry.is_regular_file() && Lower(entry.path().extension().string()) == ".ini") {
      expected.insert(Lower("C:\\windows\\" + entry.path().filename().string()));
    }
  }
  ASSERT_FALSE(expected.empty());

  const test::ProgramRun run = test::RunProgram(
      test::CleanProgram(), "search --location \"C:\\windows\" --name \"*.ini\" --no-subfolders");
  ASSERT_EQ(run.exitCode, 0);
  std::set<std::string> found;
  for (const std::string& line : Lines(run.output)) found.insert(Lower(line));
  // Compared as lowercased sets, so neither the order of rows nor the case of names matters.
  EXPECT_EQ(found, expected) << run.output;
}

}  // namespace
}  // namespace ostrel::cli
