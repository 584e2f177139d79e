// `ostrel-clean dups`: the listing as jdupes prints it, the JSON groups, the usage errors, and an
// action that keeps what changed and names it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/in_process_run.h"
#include "platform/services.h"
#include "support/scratch_folder.h"

namespace ostrel::cli {
namespace {

// Fixture: every test runs the dups command in-process with the native services and a config
// folder made inside the scratch folder.
class DupsCommandTest : public ::testing::Test {
 protected:
  // The "dups" prefix is added here, so a test names only options and roots.
  test::Outcome Run(std::vector<std::string> args) {
    args.insert(args.begin(), "dups");
    return test::RunWithConfig(services_, scratch_.MakeFolder("config"), args);
  }

  test::ScratchFolder scratch_;
  platform::Services services_ = platform::CreateNativeServices();
};

TEST_F(DupsCommandTest, ListsEachGroupAsABlockOfPaths) {
  scratch_.MakeFile("t/a/x", "same bytes");
  scratch_.MakeFile("t/b/x", "same bytes");
  scratch_.MakeFile("t/b/y", "other byte");
  scratch_.MakeFile("t/a/e");
  scratch_.MakeFile("t/b/e");
  const std::string root = scratch_ / "t";
  const test::Outcome listed = Run({root});
  EXPECT_EQ(listed.status, 0) << listed.err;
  // Both x files hold "same bytes" and form the one group of the plain listing, which ends with a
  // blank line; y also has ten bytes but other content, so it joins no group, and the empty e
  // files do not appear here.
  EXPECT_EQ(listed.out, root + "/a/x\n" + root + "/b/x\n\n");
  // Keeping what lies in a/ leaves b/x as the chosen copy; the JSON counts two groups, the second
  // being the pair of empty files.
  const test::Outcome json = Run({"--json", "--keep", "in:" + root + "/a", root});
  EXPECT_NE(json.out.find("\"size\":10,"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("{\"path\":\"" + root + "/b/x\",\"reference\":false,\"chosen\":true}"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"empty\":true"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("{\"summary\":true,\"groups\":2,"), std::string::npos) << json.out;
}

TEST_F(DupsCommandTest, UsageErrors) {
  const std::string root = scratch_.MakeFolder("t");
  const std::vector<std::vector<std::string>> cases = {
      {},                                                 // no folder
      {"--delete", root},                                 // an action needs --keep
      {"--keep", "newest", "--delete", "--trash", root},  // two actions
      {"--keep", "largest", root},                        // no such rule
      {"--keep", "in:" + root + "/none", root},           // no such folder
      {"--min-size", "12Q", root},
  };
  for (const auto& args : cases) {
    // Each case must end with the usage status 2; the first argument names the failing case.
    EXPECT_EQ(Run(args).status, 2) << (args.empty() ? "" : args.front());
  }
}

TEST_F(DupsCommandTest, DeletesTheChosenCopiesAndTellsWhatItKept) {
  scratch_.MakeFile("t/keep/x", "payload");
  const std::string copy = scratch_.MakeFile("t/other/x", "payload");
  const test::Outcome acted =
      Run({"--keep", "in:" + (scratch_ / "t/keep"), "--delete", scratch_ / "t"});
  EXPECT_EQ(acted.status, 0) << acted.err;
  EXPECT_FALSE(test::Exists(copy));
  EXPECT_TRUE(test::Exists(scratch_ / "t/keep/x"));
  // The one chosen copy counts as done and nothing is reported as kept.
  EXPECT_NE(acted.err.find("1 done, 0 kept"), std::string::npos) << acted.err;
}

}  // namespace
}  // namespace ostrel::cli
