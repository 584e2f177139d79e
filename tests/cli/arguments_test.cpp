/*
 * Checks ParseArguments against a two-entry option table, one option taking a value and one a bare
 * flag, covering both value spellings, "--", stopping at the first positional and the mistakes
 * that throw UsageError. RunWithCFiles is checked to hand its body C FILE streams, copy what they
 * receive into the context's C++ streams and return the body's status.
 */
#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/command.h"

namespace ostrel::cli {
namespace {

// The bool tells the two apart: "--name" needs a value, "--flag" takes none.
const OptionSpec kSpecs[] = {{"--name", true}, {"--flag", false}};

TEST(ArgumentsTest, OptionsValuesAndPositionals) {
  // Everything after "--", "--flag" and "-" included, is a positional.
  const std::vector<std::string> args = {"a", "--name", "x",      "--flag", "--name=y=z",
                                         "b", "--",     "--flag", "-"};
  const ParsedArguments parsed = ParseArguments(args, kSpecs);
  EXPECT_TRUE(parsed.Has("--flag"));
  // Value gives the last "--name"; the text is split only at its first "=".
  EXPECT_EQ(parsed.Value("--name"), "y=z");
  EXPECT_EQ(parsed.Values("--name"), (std::vector<std::string>{"x", "y=z"}));
  EXPECT_EQ(parsed.positionals(), (std::vector<std::string>{"a", "b", "--flag", "-"}));
  EXPECT_FALSE(ParseArguments({}, kSpecs).Value("--name").has_value());
}

TEST(ArgumentsTest, StopsAtTheFirstPositionalWhenAsked) {
  const std::vector<std::string> args = {"--flag", "command", "--other"};
  // true stops at "command"; consumed counts the one argument taken before it.
  const ParsedArguments parsed = ParseArguments(args, kSpecs, true);
  EXPECT_TRUE(parsed.Has("--flag"));
  EXPECT_EQ(parsed.consumed(), 1u);
  EXPECT_TRUE(parsed.positionals().empty());
}

TEST(ArgumentsTest, MistakesAreUsageErrors) {
  const std::vector<std::vector<std::string>> mistakes = {
      {"--unknown"}, {"--name"}, {"--flag=1"}, {"-x"}};
  for (const auto& args : mistakes) {
    EXPECT_THROW(ParseArguments(args, kSpecs), UsageError) << args.front();
  }
}

TEST(RunWithCFilesTest, CopiesWhatTheBodyWritesToTheStreams) {
  std::ostringstream out, err;
  platform::Services services;
  GlobalOptions options;
  CommandContext context{out, err, services, options};
  // The body's return value becomes Run's status.
  const int status = RunWithCFiles(context, [](std::FILE* o, std::FILE* e) {
    std::fputs("result line\n", o);
    std::fputs("a warning\n", e);
    return 3;
  });
  EXPECT_EQ(status, 3);
  EXPECT_EQ(out.str(), "result line\n");
  EXPECT_EQ(err.str(), "a warning\n");
}

}  // namespace
}  // namespace ostrel::cli
