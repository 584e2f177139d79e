/*
 * Tests PlainShell, which names a file's type from shared-MIME database folders. A globs2 file
 * maps patterns to types, and each type's XML file gives the description text. SetUp writes one
 * such database into the scratch folder, and the tests query FileTypeName with several paths. The
 * helpers LimitCharacters and FileUrl are tested beside it.
 */
#include "platform/posix/plain_shell.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_folder.h"

namespace ostrel::platform::posix {
namespace {

using test::ScratchFolder;

class PlainShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each line reads weight:type:pattern, with an optional flags field; "cs" makes "*.C"
    // case-sensitive. Without it a pattern ignores case, so "notes.TXT" matches "*.txt". "readme*"
    // matches at weight 10.
    scratch.MakeFile("mime/globs2",
                     "# comment line\n"
                     "80:application/x-compressed-tar:*.tar.gz\n"
                     "50:application/gzip:*.gz\n"
                     "50:text/plain:*.txt\n"
                     "50:application/x-trash:*~\n"
                     "50:text/x-makefile:makefile\n"
                     "50:text/x-csrc:*.C:cs\n"
                     "50:text/x-c++src:*.c\n"
                     "10:text/x-readme:readme*\n"
                     "50:application/x-long:*.long\n"
                     "50:application/x-nodesc:*.nodesc\n");
    // The comment tagged xml:lang is passed over for the untagged one.
    scratch.MakeFile("mime/text/plain.xml",
                     "<?xml version=\"1.0\"?>\n<mime-type type=\"text/plain\">\n"
                     "  <comment xml:lang=\"de\">Textdokument</comment>\n"
                     "  <comment>plain text document</comment>\n</mime-type>\n");
    scratch.MakeFile("mime/application/x-compressed-tar.xml",
                     "<mime-type><comment>Tar archive (gzip-compressed)</comment></mime-type>");
    // The comment is found even without an enclosing mime-type element.
    scratch.MakeFile("mime/application/gzip.xml", "<comment>Gzip archive</comment>");
    scratch.MakeFile("mime/application/x-trash.xml", "<comment>backup file</comment>");
    scratch.MakeFile("mime/text/x-makefile.xml", "<comment>Makefile</comment>");
    scratch.MakeFile("mime/text/x-csrc.xml", "<comment>C source code</comment>");
    scratch.MakeFile("mime/text/x-c++src.xml", "<comment>C++ source code</comment>");
    // The entity "&amp;" is decoded to "&".
    scratch.MakeFile("mime/text/x-readme.xml", "<comment>README &amp; notes</comment>");
    scratch.MakeFile("mime/inode/directory.xml", "<comment>folder</comment>");
    // The text is 50 two-byte characters plus 50 ASCII ones: 100 characters in 150 bytes. The
    // limit of 80 counts characters, so 50 "ж" and 30 "x" remain.
    std::string longComment;
    for (int i = 0; i < 50; ++i) longComment += "ж";
    for (int i = 0; i < 50; ++i) longComment += "x";
    scratch.MakeFile("mime/application/x-long.xml", "<comment>" + longComment + "</comment>");
  }

  ScratchFolder scratch;
};

TEST_F(PlainShellTest, TypeNamesComeFromTheMimeDatabase) {
  // The first database folder does not exist and is skipped; the second answers.
  PlainShell shell({scratch / "missing-first", scratch / "mime"});
  struct Case {
    const char* path;
    const char* name;
  };
  const Case cases[] = {
      {"/x/notes.TXT", "plain text document"},
      {"/x/a.tar.gz", "Tar archive (gzip-compressed)"},  // the longest suffix wins
      {"/x/a.gz", "Gzip archive"},
      {"/x/file.txt~", "backup file"},
      {"/x/Makefile", "Makefile"},
      {"/x/main.C", "C source code"},  // case-sensitive pattern
      {"/x/main.c", "C++ source code"},
      {"/x/README.md", "README & notes"},
      {"/x/unknown.qqq", ""},
      {"/x/a.nodesc", ""},  // a type without a description
      {"noslash.txt", "plain text document"},
  };
  for (const Case& c : cases) EXPECT_EQ(shell.FileTypeName(c.path), c.name) << c.path;
  // A folder named "some.txt" is still described by inode/directory, so a folder is recognized
  // before any pattern is tried.
  EXPECT_EQ(shell.FileTypeName(scratch.MakeFolder("some.txt")), "folder");
}

TEST_F(PlainShellTest, TypeNamesStopAtEightyCharacters) {
  PlainShell shell({scratch / "mime"});
  const std::string name = shell.FileTypeName("/x/a.long");
  std::string expected;
  for (int i = 0; i < 50; ++i) expected += "ж";
  expected += std::string(30, 'x');
  EXPECT_EQ(name, expected);
  // The limit counts UTF-8 characters, not bytes. "ab\xd0\xb6" is 3 characters in 4 bytes: a limit
  // of 3 keeps it whole, and 2 cuts before the two-byte character.
  EXPECT_EQ(LimitCharacters("ab\xd0\xb6", 3), "ab\xd0\xb6");
  EXPECT_EQ(LimitCharacters("ab\xd0\xb6", 2), "ab");
}

TEST_F(PlainShellTest, WithoutADatabaseThereAreNoTypeNames) {
  PlainShell shell({scratch / "nothing-here"});
  EXPECT_EQ(shell.FileTypeName("/x/notes.txt"), "");
}

// Each byte outside letters, digits and "-_.~" becomes %XX, while '/' is kept. "я" is the two
// UTF-8 bytes D1 8F.
TEST(FileUrlTest, EscapesEverythingButUnreservedCharacters) {
  EXPECT_EQ(FileUrl("/home/u/My File#1%.txt"), "file:///home/u/My%20File%231%25.txt");
  EXPECT_EQ(FileUrl("/tmp/я"), "file:///tmp/%D1%8F");
  EXPECT_EQ(FileUrl("/a-b_c.d~e"), "file:///a-b_c.d~e");
}

}  // namespace
}  // namespace ostrel::platform::posix
