/*
 * Checks that SwitchedTool reads only the first argument, exactly and with its case, as a tool
 * switch, and that ToolEndsProgram holds only for the tool that argument switched to.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace ostrel::app {
namespace {

using settings::ToolWindow;

TEST(CommandLineTest, OnlyTheFirstArgumentCountsExactlyWithCase) {
  struct Case {
    Arguments arguments;
    std::optional<ToolWindow> tool;
  };
  // Other case, spaces, a leading "-" or "/" and an empty argument all give no tool; a second
  // argument is never looked at, so {"x", "fc"} gives none.
  const Case cases[] = {
      {{}, std::nullopt},
      {{"qc"}, ToolWindow::kQuickClear},
      {{"fc"}, ToolWindow::kFullClear},
      {{"pp"}, ToolWindow::kEmptyFolders},
      {{"el"}, ToolWindow::kInvalidShortcuts},
      {{"FC"}, std::nullopt},
      {{"Qc"}, std::nullopt},
      {{" qc"}, std::nullopt},
      {{"qc "}, std::nullopt},
      {{"-qc"}, std::nullopt},
      {{"/qc"}, std::nullopt},
      {{""}, std::nullopt},
      {{"qc", "el"}, ToolWindow::kQuickClear},
      {{"x", "fc"}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SwitchedTool(c.arguments), c.tool)
        << (c.arguments.empty() ? "<none>" : c.arguments.front());
  }
}

TEST(CommandLineTest, OnlyTheSwitchedToolEndsTheProgram) {
  EXPECT_TRUE(ToolEndsProgram(ToolWindow::kFullClear, {"fc"}));
  EXPECT_FALSE(ToolEndsProgram(ToolWindow::kQuickClear, {"fc"}));
  EXPECT_FALSE(ToolEndsProgram(ToolWindow::kFullClear, {}));
  EXPECT_FALSE(ToolEndsProgram(ToolWindow::kFullClear, {"FC"}));
  // With {"qc", "el"} only "qc" counts, so quick clear ends the program and invalid shortcuts does
  // not.
  EXPECT_TRUE(ToolEndsProgram(ToolWindow::kQuickClear, {"qc", "el"}));
  EXPECT_FALSE(ToolEndsProgram(ToolWindow::kInvalidShortcuts, {"qc", "el"}));
}

}  // namespace
}  // namespace ostrel::app
