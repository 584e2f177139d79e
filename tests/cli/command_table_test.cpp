// The table of commands and options is the one source of the parser, the help, the shell
// completions and the manual: each of them names every command and option of it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/help_text.h"
#include "cli/run.h"
#include "cli/shell_completions.h"
#include "support/build_paths.h"

namespace ostrel::cli {
namespace {

// Every command name and option name of the table, global options included.
std::vector<std::string> TableWords() {
  // A shared option is added once per command that has it; duplicates only repeat a search.
  std::vector<std::string> words;
  for (const OptionSpec& option : GlobalOptionSpecs()) words.emplace_back(option.name);
  for (const Command& command : Commands()) {
    words.emplace_back(command.name);
    for (const OptionSpec& option : command.help().options) words.emplace_back(option.name);
  }
  return words;
}

TEST(CommandTableTest, EveryShellsCompletionOffersEveryCommandAndOption) {
  for (std::string_view shell : CompletionShells()) {
    const std::optional<std::string> script = CompletionScript(shell);
    ASSERT_TRUE(script) << shell;
    for (const std::string& word : TableWords()) {
      // fish names long options without their dashes: "-l drive".
      const std::string wanted =
          shell == "fish" && word.starts_with("--") ? "-l " + word.substr(2) + " " : word;
      EXPECT_NE(script->find(wanted), std::string::npos) << shell << ": " << word;
    }
  }
  // A shell not in the table gets no script.
  EXPECT_FALSE(CompletionScript("tcsh"));
}

TEST(CommandTableTest, EveryCommandsHelpListsItsOptions) {
  for (const Command& command : Commands()) {
    const std::string usage = CommandUsage(command);
    // rfind from 0 succeeds only at position 0, so this checks a prefix.
    EXPECT_EQ(usage.rfind("Usage: ostrel-clean " + std::string(command.name), 0), 0u) << usage;
    for (const OptionSpec& option : command.help().options) {
      // Each option's label must begin a line indented by two spaces.
      EXPECT_NE(usage.find("\n  " + OptionLabel(option)), std::string::npos)
          << command.name << ": " << option.name;
    }
  }
  const std::string help = ProgramHelp();
  for (const Command& command : Commands()) {
    // The trailing space keeps a command from matching a longer name that starts the same.
    EXPECT_NE(help.find("\n  " + std::string(command.name) + " "), std::string::npos)
        << command.name;
  }
}

TEST(CommandTableTest, TheManualNamesEveryCommandAndOption) {
  std::ifstream file(::ostrel::test::SourceDir() + "/share/man/ostrel-clean.1");
  ASSERT_TRUE(file);
  std::stringstream buffer;
  buffer << file.rdbuf();
  std::string manual = buffer.str();
  // The manual writes a dash as "\-".
  for (std::size_t at = 0; (at = manual.find("\\-", at)) != std::string::npos;) {
    manual.erase(at, 1);
  }
  for (const std::string& word : TableWords()) {
    // Options may be named anywhere; a command must head its own ".SS" subsection.
    const bool named = word.starts_with("--") ? manual.find(word) != std::string::npos
                                              : manual.find(".SS " + word) != std::string::npos;
    EXPECT_TRUE(named) << word;
  }
}

TEST(CommandTableTest, CompletionsCommandPrintsTheScriptOrRefusesAShell) {
  platform::Services services;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string outStart;
  };
  // Status 2 marks a usage error: no shell, an unknown one, or two shells.
  const Case cases[] = {
      {{"completions", "bash"}, 0, "# bash completion for ostrel-clean"},
      {{"completions", "zsh"}, 0, "#compdef ostrel-clean\n"},
      {{"completions", "fish"}, 0, "# fish completion for ostrel-clean"},
      {{"completions"}, 2, ""},
      {{"completions", "tcsh"}, 2, ""},
      {{"completions", "bash", "zsh"}, 2, ""},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::Run(c.args, out, err, services), c.status) << c.args.back();
    EXPECT_EQ(out.str().rfind(c.outStart, 0), 0u) << c.args.back();
    // Standard error is empty exactly when the run succeeds.
    EXPECT_EQ(err.str().empty(), c.status == 0) << err.str();
  }
}

}  // namespace
}  // namespace ostrel::cli
