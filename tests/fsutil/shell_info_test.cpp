/*
 * Checks two shell wrappers against a FakeShell: GetFileTypeName passes the shell's type name
 * through, cut to at most 80 characters, and ShowFileProperties hands the path on to the shell
 * unchanged.
 */
#include "fsutil/shell_info.h"

#include <gtest/gtest.h>

#include "fsutil/fakes.h"

namespace ostrel::fsutil {
namespace {

TEST(ShellInfoTest, TypeNamesStopAtEightyCharactersNeverInsideOne) {
  test::FakeShell shell;
  shell.typeName = "Text document";
  EXPECT_EQ(GetFileTypeName(shell, "/x/a.txt"), "Text document");
  shell.typeName = "";
  EXPECT_EQ(GetFileTypeName(shell, "/x/a.qqq"), "");

  std::string cyrillic;
  for (int i = 0; i < 100; ++i) cyrillic += "ж";
  shell.typeName = cyrillic;
  std::string expected;
  for (int i = 0; i < 80; ++i) expected += "ж";
  EXPECT_EQ(GetFileTypeName(shell, "/x/a"), expected);
  // Here 79 one-byte characters are followed by two two-byte letters, and the cut still keeps 80
  // characters, with the first "я" whole.
  shell.typeName = std::string(79, 'x') + "яя";
  EXPECT_EQ(GetFileTypeName(shell, "/x/a"), std::string(79, 'x') + "я");
}

TEST(ShellInfoTest, PropertiesGoToTheShell) {
  test::FakeShell shell;
  ShowFileProperties(shell, "/home/u/file.txt");
  EXPECT_EQ(shell.shown, (std::vector<std::string>{"/home/u/file.txt"}));
}

}  // namespace
}  // namespace ostrel::fsutil
