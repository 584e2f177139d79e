#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <sys/utime.h>
#else
#include <utime.h>
#endif
#include <time.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "platform/services.h"
#include "support/native_path.h"
#include "support/scratch_folder.h"
#ifdef _WIN32
#include "platform/win32/windows_api.h"
#endif

namespace ostrel::cli {
namespace {

using test::NativePath;
using test::SlashPath;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Sets a file's three times to one local wall-clock time.
void SetLocalTime(const std::string& path, int year, int month, int day, int hour, int minute) {
  struct tm fields {};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_isdst = -1;
  const time_t when = mktime(&fields);
  struct utimbuf times {};
  times.actime = when;
  times.modtime = when;
  ASSERT_EQ(utime(path.c_str(), &times), 0);
}

class SearchCommandTest : public ::testing::Test {
 protected:
  SearchCommandTest() {
    scratch.MakeFile("top/a.log", "hello world");
    scratch.MakeFile("top/B.TMP", "12345");
    scratch.MakeFile("top/keep.txt", "a cat sat");
    scratch.MakeFile("top/sub/c.log", "");
    scratch.MakeFile("top/sub/deeper/d.tmp", "concatenate");
    scratch.MakeFile("top/.hidden/e.log", "x");
    scratch.MakeFile("top/.f.log", "x");
    root = scratch / "top";
#ifdef _WIN32
    // A name with a leading dot is hidden on POSIX; Windows hides by the attribute.
    for (const char* hidden : {"top/.hidden", "top/.f.log"}) {
      EXPECT_TRUE(SetFileAttributesA((scratch / hidden).c_str(), FILE_ATTRIBUTE_HIDDEN)) << hidden;
    }
#endif
  }

  Outcome Search(std::vector<std::string> args) {
    args.insert(args.begin(), "search");
    platform::Services services = platform::CreateNativeServices();
    std::ostringstream out, err;
    const int status = cli::Run(args, out, err, services);
    return {status, out.str(), err.str()};
  }

  std::vector<std::string> Paths(std::vector<std::string> args) {
    const Outcome outcome = Search(std::move(args));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // Each path below the root, with "/" as its separator.
    std::vector<std::string> paths;
    for (auto& line : Lines(outcome.out)) paths.push_back(SlashPath(line.substr(root.size())));
    return paths;
  }

  test::ScratchFolder scratch;
  std::string root;
};

TEST_F(SearchCommandTest, PrintsFullPathsInReportOrder) {
  EXPECT_EQ(Paths({"--location", root, "--name", "*.log;*.tmp"}),
            (std::vector<std::string>{"/a.log", "/B.TMP", "/sub/c.log", "/sub/deeper/d.tmp"}));
  // The same with the walk on a worker.
  EXPECT_EQ(Paths({"--location", root, "--name", "*.log;*.tmp", "--threaded"}),
            (std::vector<std::string>{"/a.log", "/B.TMP", "/sub/c.log", "/sub/deeper/d.tmp"}));
}

// A file that fits two masks ("?" at the end also fits nothing) is printed once; a search for
// files still finds what programs keep alive, which only the cleaning tools leave alone.
TEST_F(SearchCommandTest, AFileFittingTwoMasksIsPrintedOnce) {
  scratch.MakeFile("top/store/CURRENT", "x");
  scratch.MakeFile("top/store/MANIFEST-000001", "x");
  scratch.MakeFile("top/store/000003.log", "x");
  EXPECT_EQ(Paths({"--location", root, "--name", "*.log;*.log?"}),
            (std::vector<std::string>{"/a.log", "/store/000003.log", "/sub/c.log"}));
}

// A path pattern written with the other platform's separator, which names no folder here.
#ifdef _WIN32
constexpr char kForeignSubFilter[] = "*/sub/*";
#else
constexpr char kForeignSubFilter[] = "*\\sub\\*";
#endif

TEST_F(SearchCommandTest, EachOptionSetsItsCriteriaProperty) {
  using V = std::vector<std::string>;
  const std::string subFilter = NativePath("*/sub/*");
  struct Case {
    std::vector<std::string> args;
    V paths;
  } cases[] = {
      {{"--name", "*.log", "--attr", "Hidden=ignore"},
       {"/.f.log", "/a.log", "/.hidden/e.log", "/sub/c.log"}},
      {{"--name", "*.log", "--attr", "hidden=anyset"}, {"/.f.log"}},
      {{"--name", "*.log;*.tmp", "--no-subfolders"}, {"/a.log", "/B.TMP"}},
      {{"--name", "*.log;*.tmp", "--max-level", "2"}, {"/a.log", "/B.TMP", "/sub/c.log"}},
      {{"--name", "*.log;*.tmp", "--min-level", "2"}, {"/sub/c.log", "/sub/deeper/d.tmp"}},
      {{"--name", "*.log;*.tmp", "--filter", ">*deeper*", "--filter", kForeignSubFilter},
       {"/a.log", "/B.TMP", "/sub/c.log", "/sub/deeper/d.tmp"}},
      {{"--name", "*.log;*.tmp", "--filter", subFilter}, {"/a.log", "/B.TMP"}},
      {{"--name", "*.log;*.tmp", "--filter", ">*deeper*", "--filter", subFilter},
       {"/a.log", "/B.TMP", "/sub/deeper/d.tmp"}},
      {{"--min-size", "6"}, {"/a.log", "/keep.txt", "/sub/deeper/d.tmp"}},
      {{"--min-size", "1", "--max-size", "5"}, {"/B.TMP"}},
      {{"--attr", "Directory=set"}, {"/sub", "/sub/deeper"}},
      {{"--phrase", "CAT"}, {"/keep.txt", "/sub/deeper/d.tmp"}},
      {{"--phrase", "CAT", "--case"}, {}},
      {{"--phrase", "cat", "--whole-word"}, {"/keep.txt"}},
      {{"--phrase", "cat", "--negate", "--name", "*.log;*.tmp;*.txt"},
       {"/a.log", "/B.TMP", "/sub/c.log"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--location", root});
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    EXPECT_EQ(Paths(args), c.paths) << shown;
  }
}

TEST_F(SearchCommandTest, PathLinesAddTargets) {
  EXPECT_EQ(
      Paths({"--path", root + NativePath("/sub/*.tmp"), "--path", root + NativePath("/*.txt")}),
      (std::vector<std::string>{"/sub/deeper/d.tmp", "/keep.txt"}));
}

TEST_F(SearchCommandTest, TimeBoundsAreLocalDatesAndTimes) {
  SetLocalTime(scratch / "top/a.log", 2020, 5, 10, 9, 30);
  SetLocalTime(scratch / "top/B.TMP", 2020, 5, 11, 15, 0);
  const std::vector<std::string> base = {"--location", root, "--no-subfolders", "--name",
                                         "*.log;*.tmp"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = base;
    args.insert(args.end(), more.begin(), more.end());
    return Paths(args);
  };
  EXPECT_EQ(with({"--modified-after", "2020-05-11"}), std::vector<std::string>{"/B.TMP"});
  EXPECT_EQ(with({"--modified-before", "2020-05-10"}), std::vector<std::string>{"/a.log"});
  EXPECT_EQ(with({"--modified-before", "12:00"}), std::vector<std::string>{"/a.log"});
  EXPECT_EQ(with({"--modified-after", "2020-05-10 09:30:01"}), std::vector<std::string>{"/B.TMP"});
  EXPECT_EQ(with({"--accessed-before", "2020-05-10T23:59"}), std::vector<std::string>{"/a.log"});
  // A date at 00:00 is that date alone, so the whole day.
  EXPECT_EQ(with({"--modified-before", "2020-05-10 00:00"}), std::vector<std::string>{"/a.log"});
  // Dates before 1900 are bounds like any other.
  EXPECT_EQ(with({"--modified-before", "1850-06-15 18:00"}), std::vector<std::string>{});
  EXPECT_EQ(with({"--modified-after", "1850-06-15"}),
            (std::vector<std::string>{"/a.log", "/B.TMP"}));
  // 00:00 alone and 30 December 1899 are neither a date nor a time of day: no bound.
  for (const char* none : {"00:00", "00:00:00", "1899-12-30", "1899-12-30 00:00"}) {
    EXPECT_EQ(with({"--modified-before", none}), (std::vector<std::string>{"/a.log", "/B.TMP"}))
        << none;
  }
}

TEST_F(SearchCommandTest, DetailsShowAttributesSizeAndTimes) {
  SetLocalTime(scratch / "top/B.TMP", 2021, 3, 4, 5, 6);
  const Outcome outcome =
      Search({"--location", root, "--no-subfolders", "--name", "*.tmp", "--details"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const auto lines = Lines(outcome.out);
  ASSERT_EQ(lines.size(), 1u);
  // Path, attributes (Archive), size, created (the birth time: today), modified, accessed.
  const std::string& line = lines[0];
  EXPECT_EQ(line.rfind(scratch / "top/B.TMP" + "\t00000020\t5\t", 0), 0u) << line;
  EXPECT_EQ(line.substr(line.size() - 39), "2021-03-04 05:06:00\t2021-03-04 05:06:00") << line;
}

#ifndef _WIN32  // symbolic links of POSIX
TEST_F(SearchCommandTest, SymbolicLinksAreNeverEntered) {
  ASSERT_EQ(symlink((root + "/sub").c_str(), (root + "/link").c_str()), 0);
  EXPECT_EQ(Paths({"--location", root, "--name", "c.log"}), std::vector<std::string>{"/sub/c.log"});
}

// A folder the user names through a link (the folder itself, or a folder above it) is searched
// where the link leads, resolved once, as the tools resolve their roots; below it no link is
// followed. The rows name the real folders.
TEST_F(SearchCommandTest, AFolderNamedThroughALinkIsSearchedWhereItLeads) {
  ASSERT_EQ(symlink(root.c_str(), (scratch / "to-top").c_str()), 0);
  ASSERT_EQ(symlink((root + "/sub").c_str(), (root + "/deeper-link").c_str()), 0);
  const std::vector<std::string> expected = {"/sub/c.log"};
  for (const std::string& named : {scratch / "to-top", scratch / "to-top/", scratch / "to-top/."}) {
    EXPECT_EQ(Paths({"--location", named, "--name", "c.log"}), expected) << named;
  }
  EXPECT_EQ(Paths({"--path", scratch / "to-top/sub/c.log"}), expected);
  EXPECT_EQ(Paths({"--location", "2>" + scratch / "to-top/sub", "--name", "*.log;*.tmp"}),
            (std::vector<std::string>{"/sub/c.log", "/sub/deeper/d.tmp"}));
}

// The attributes that no listing of this system sets are refused, not silently matched by
// nothing ("set") or by everything ("unset").
TEST_F(SearchCommandTest, AttributesNeverSetHereAreRefused) {
  for (const char* attribute : {"Compressed=set", "SparseFile=anyset", "Encrypted=unset",
                                "Offline=anyunset", "Normal=set", "Temporary=set"}) {
    const Outcome outcome = Search({"--location", root, "--attr", attribute});
    EXPECT_EQ(outcome.status, 2) << attribute;
    EXPECT_NE(outcome.err.find("never set on this system"), std::string::npos) << outcome.err;
  }
  EXPECT_EQ(Search({"--location", root, "--attr", "Compressed=ignore"}).status, 0);
  const Outcome help = Search({"--help"});
  EXPECT_EQ(help.out.find("Compressed"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("ReparsePoint"), std::string::npos) << help.out;
}
#endif

// An unreadable folder yields nothing; a missing target is named on standard error, the others
// are still searched, and the status is 1.
TEST_F(SearchCommandTest, UnreadableFoldersYieldNothingAndMissingTargetsAreNamed) {
  std::vector<std::string> expected = {"/a.log", "/sub/c.log"};
#ifndef _WIN32  // a folder closed by its mode bits (POSIX)
  scratch.MakeFile("top/closed/x.log");
  ASSERT_EQ(chmod((root + "/closed").c_str(), 0), 0);
  if (geteuid() == 0) expected.insert(expected.begin() + 1, "/closed/x.log");  // root reads all
#endif
  EXPECT_EQ(Paths({"--location", root, "--name", "*.log"}), expected);
  const Outcome outcome =
      Search({"--location", root + ";" + root + NativePath("/missing"), "--name", "*.log"});
  EXPECT_EQ(outcome.status, 1);
  std::vector<std::string> paths;
  for (auto& line : Lines(outcome.out)) paths.push_back(SlashPath(line.substr(root.size())));
  EXPECT_EQ(paths, expected);
  EXPECT_NE(outcome.err.find(root + NativePath("/missing")), std::string::npos) << outcome.err;
  EXPECT_EQ(Lines(outcome.err).size(), 1u) << outcome.err;
#ifndef _WIN32
  chmod((root + "/closed").c_str(), 0755);
#endif
}

TEST_F(SearchCommandTest, BadOptionsAndValuesExitWithTwo) {
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"stray"},
      {"--min-level", "x"},
      {"--max-level", "70000"},
      {"--min-size", "-1"},
      {"--max-size", "12k"},
      {"--attr", "Hidden"},
      {"--attr", "Volume=set"},
      {"--attr", "Hidden=maybe"},
      {"--modified-after", "2021-13-01"},
      {"--modified-after", "2021-02-29"},
      {"--created-before", "25:00"},
      {"--accessed-after", "yesterday"},
      {"--threaded=yes"},
      {"--location"},
  };
  for (const auto& args : bad) {
    const Outcome outcome = Search(args);
    EXPECT_EQ(outcome.status, 2) << args[0];
    EXPECT_EQ(outcome.out, "") << args[0];
    EXPECT_EQ(outcome.err.rfind("ostrel-clean search: ", 0), 0u) << outcome.err;
  }
  const Outcome help = Search({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--attr NAME=STATUS"), std::string::npos);
  // Each thing is said once, and nothing of another command.
  EXPECT_EQ(help.out.find("repeated) (may be"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("--delete"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace ostrel::cli
