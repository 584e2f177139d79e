// ostrel-clean usage: the listing, its options and their mistakes, the JSON lines and the
// export; sizes in the style of du -h.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/command_usage.h"
#include "cli/in_process_run.h"
#include "platform/services.h"
#include "support/native_path.h"
#include "support/scratch_folder.h"

namespace ostrel::cli {
namespace {

using test::NativePath;

// Each test gets a fresh scratch folder whose tree t holds big (one.bin of 200000 bytes and
// two.bin of 3000) and small (three.txt of 3 bytes), so the order of sizes never ties.
class UsageCommandTest : public ::testing::Test {
 protected:
  UsageCommandTest() {
    scratch.MakeFile("t/big/one.bin", std::string(200000, 'x'));
    scratch.MakeFile("t/big/two.bin", std::string(3000, 'y'));
    scratch.MakeFile("t/small/three.txt", "abc");
  }
  test::Outcome Run(std::vector<std::string> args) {
    // Prepends the command name, so each test passes only its options and paths; the config folder
    // under scratch keeps the user's own settings out.
    args.insert(args.begin(), "usage");
    return test::RunWithConfig(services, scratch / "config", args);
  }

  test::ScratchFolder scratch;
  platform::Services services = platform::CreateNativeServices();
};

// Traced from the cases: below 1024 the bytes print bare; 1025/1024 is 1.0009, shown as 1.1K, so a
// fraction rounds up; 10241 gives 10.0009, shown as 11K with no decimal from 10 on; 1048575 rounds
// up to 1024K and so reads 1.0M.
TEST(HumanSize, WritesSizesAsDuDoes) {
  const struct {
    std::int64_t bytes;
    const char* text;
  } cases[] = {{0, "0"},          {1023, "1023"},      {1024, "1.0K"},         {1025, "1.1K"},
               {10239, "10K"},    {10240, "10K"},      {10241, "11K"},         {1048576, "1.0M"},
               {1048575, "1.0M"}, {5LL << 30, "5.0G"}, {1023LL << 20, "1023M"}};
  for (const auto& c : cases) EXPECT_EQ(HumanSize(c.bytes), c.text) << c.bytes;
}

// The paths of the listing's lines, in order.
std::vector<std::string> Paths(const std::string& out) {
  std::vector<std::string> paths;
  // Each line is taken as "size, tab, path"; a line with no tab is kept whole, since npos + 1 is
  // 0.
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    paths.push_back(line.substr(line.find('\t') + 1));
    at = end + 1;
  }
  return paths;
}

TEST_F(UsageCommandTest, ListsTheLargestFoldersAndWithFilesTheFiles) {
  // Apparent size counts bytes, not the blocks a file takes, so big (203000) surely outranks small
  // (3).
  const test::Outcome folders = Run({"--apparent-size", scratch / "t"});
  ASSERT_EQ(folders.status, 0) << folders.err;
  // The largest first; folders end with the separator.
  EXPECT_EQ(Paths(folders.out),
            (std::vector<std::string>{NativePath(scratch / "t/"), NativePath(scratch / "t/big/"),
                                      NativePath(scratch / "t/small/")}));
  // The summary goes to standard error, which keeps standard output to the rows alone.
  EXPECT_NE(folders.err.find("3 files"), std::string::npos) << folders.err;

  // Folders and files compete for the three rows: t (203003), big (203000) and one.bin (200000)
  // beat two.bin (3000) and small.
  const test::Outcome files = Run({"--files", "--top", "3", "--apparent-size", scratch / "t"});
  ASSERT_EQ(files.status, 0);
  EXPECT_EQ(Paths(files.out),
            (std::vector<std::string>{NativePath(scratch / "t/"), NativePath(scratch / "t/big/"),
                                      NativePath(scratch / "t/big/one.bin")}));
  // Below the folder given: one level.
  const test::Outcome shallow = Run({"--depth", "1", "--files", "--top", "0", scratch / "t"});
  // The rows are t, big and small; every file sits two levels below t, so --files adds none.
  EXPECT_EQ(Paths(shallow.out).size(), 3u);
}

TEST_F(UsageCommandTest, MistakesAreUsageErrors) {
  // In order: no path, a count that is not a number, two size modes at once, two mount rules at
  // once, and an unknown option; each must end with status 2.
  for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                               {"--top", "x", "d"},
                                               {"--disk-usage", "--apparent-size", "d"},
                                               {"--one-file-system", "--cross-mounts", "d"},
                                               {"--nope", "d"}}) {
    EXPECT_EQ(Run(args).status, 2);
  }
  // A path that does not exist, beside one that does, is a failure of the run (status 1), not of
  // the usage, and the message names it.
  const test::Outcome missing = Run({scratch / "t", scratch / "absent"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("absent"), std::string::npos);
}

TEST_F(UsageCommandTest, JsonLinesAndTheExport) {
  const std::string file = scratch / "export.json";
  const test::Outcome json =
      Run({"--json", "--files", "--top", "0", "--export", file, scratch / "t"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("{\"path\":"), std::string::npos);
  EXPECT_NE(json.out.find("\"type\":\"file\""), std::string::npos);
  EXPECT_NE(json.out.find("{\"summary\":true"), std::string::npos);
  EXPECT_NE(json.out.find("\"files\":3"), std::string::npos);
  std::ifstream in(file);
  const std::string exported((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  // rfind with position 0 is a prefix test; the export opens with "[1,2,{" and names each entry
  // with its byte size, 200000 for one.bin.
  EXPECT_EQ(exported.rfind("[1,2,{", 0), 0u);
  EXPECT_NE(exported.find("{\"name\":\"one.bin\",\"asize\":200000"), std::string::npos);
}

}  // namespace
}  // namespace ostrel::cli
