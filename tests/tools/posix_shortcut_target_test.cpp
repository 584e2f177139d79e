// Targets of desktop entries on a real tree, and the rule that makes a shortcut invalid.
#include "tools/shortcut_target.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/posix/posix_file_system.h"
#include "platform/shortcut_target.h"
#include "support/scratch_folder.h"

namespace ostrel::tools {
namespace {

// The fixture builds a tree with an executable bin/tool, a non-executable file, documents and a
// folder, and a second program in cwd that must stay unfound.
class ShortcutTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = scratch_.MakeFolder("bin");
    MakeProgram("bin/tool");
    scratch_.MakeFile("bin/not-executable", "data");
    scratch_.MakeFile("docs/existing.pdf", "pdf");
    scratch_.MakeFolder("docs/folder");
    // A program in the current folder must never count: the search path below holds "." too.
    scratch_.MakeFolder("cwd");
    MakeProgram("cwd/local-only");
    // Only bin_ is an absolute entry. ".", the empty entry between the two colons and relative/bin
    // are there to be skipped.
    shortcuts_ = platform::CreateDesktopEntryTargets(fs_, ".::" + bin_ + ":relative/bin");
  }

  void MakeProgram(const std::string& relative) {
    const std::string path = scratch_.MakeFile(relative, "#!/bin/sh\n");
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
  }

  std::string Entry(const std::string& name, const std::string& body) {
    return scratch_.MakeFile("apps/" + name, body);
  }

  std::string TargetOf(const std::string& path) {
    return GetShortcutTarget(fs_, *shortcuts_, path);
  }

  test::ScratchFolder scratch_;
  platform::posix::PosixFileSystem fs_;
  // It is declared after fs_, so it is destroyed before the file system it was built from.
  std::unique_ptr<platform::ShortcutTargets> shortcuts_;
  std::string bin_;
};

struct EntryCase {
  const char* name;
  const char* body;    // "$S" stands for the scratch folder
  const char* target;  // "$S" as above; "" for none
  // This is the expected result of IsTargetMissing on the target.
  bool missing;
};

// Each "$S" is replaced. For example, with the scratch folder /s, "$S/bin/tool" becomes
// "/s/bin/tool".
std::string Expand(std::string text, const std::string& scratch) {
  for (std::size_t at; (at = text.find("$S")) != std::string::npos;) text.replace(at, 2, scratch);
  return text;
}

// A program found on the search path gives its full path. One that is not found, or not
// executable, keeps the name it was given and counts as missing. A TryExec takes the place of
// Exec. Path is joined to a relative program without being normalised, and without Path there is
// no target. A file: URL gives its decoded path. Web links, other types, hidden entries, entries
// without Exec and entries that are not desktop entries give an empty target, which is valid.
TEST_F(ShortcutTargetTest, TargetsAndValidityOfDesktopEntries) {
  const EntryCase cases[] = {
      {"path-program", "[Desktop Entry]\nType=Application\nExec=tool %U\n", "$S/bin/tool", false},
      {"absolute-program", "[Desktop Entry]\nType=Application\nExec=$S/bin/tool\n", "$S/bin/tool",
       false},
      {"missing-program", "[Desktop Entry]\nType=Application\nExec=no-such-tool %f\n",
       "no-such-tool", true},
      {"not-executable", "[Desktop Entry]\nType=Application\nExec=not-executable\n",
       "not-executable", true},
      {"current-folder-only", "[Desktop Entry]\nType=Application\nExec=local-only\n", "local-only",
       true},
      {"missing-absolute", "[Desktop Entry]\nType=Application\nExec=\"$S/gone/my tool\" -x\n",
       "$S/gone/my tool", true},
      {"missing-tryexec", "[Desktop Entry]\nType=Application\nTryExec=gone-tool\nExec=tool\n",
       "gone-tool", true},
      {"tryexec-wins", "[Desktop Entry]\nType=Application\nTryExec=tool\nExec=gone-tool\n",
       "$S/bin/tool", false},
      {"relative-with-workdir", "[Desktop Entry]\nType=Application\nPath=$S/bin\nExec=./tool\n",
       "$S/bin/./tool", false},
      {"relative-without-workdir", "[Desktop Entry]\nType=Application\nExec=./tool\n", "", false},
      {"link-to-file", "[Desktop Entry]\nType=Link\nURL=file://$S/docs/existing.pdf\n",
       "$S/docs/existing.pdf", false},
      {"link-to-folder", "[Desktop Entry]\nType=Link\nURL=file://$S/docs/folder\n",
       "$S/docs/folder", false},
      {"link-to-missing", "[Desktop Entry]\nType=Link\nURL=file://$S/docs/gone%20file.pdf\n",
       "$S/docs/gone file.pdf", true},
      {"web-link", "[Desktop Entry]\nType=Link\nURL=https://example.org/\n", "", false},
      {"directory-entry", "[Desktop Entry]\nType=Directory\nExec=gone-tool\n", "", false},
      {"no-type", "[Desktop Entry]\nExec=gone-tool\n", "", false},
      {"hidden-entry", "[Desktop Entry]\nType=Application\nHidden=true\nExec=gone-tool\n", "",
       false},
      {"no-exec", "[Desktop Entry]\nType=Application\nDBusActivatable=true\n", "", false},
      {"field-code-program", "[Desktop Entry]\nType=Application\nExec=%k\n", "", false},
      {"not-an-entry", "just some text\n", "", false},
      {"binary", "\x7f\x45LF\x01\x02", "", false},
  };
  // Each body is written under apps/ with its "$S" expanded.
  for (const EntryCase& c : cases) {
    const std::string path =
        Entry(std::string(c.name) + ".desktop", Expand(c.body, scratch_.path()));
    const std::string target = TargetOf(path);
    EXPECT_EQ(target, Expand(c.target, scratch_.path())) << c.name;
    EXPECT_EQ(IsTargetMissing(fs_, target), c.missing) << c.name;
  }
}

TEST_F(ShortcutTargetTest, ShortcutsThatCannotBeReadHaveNoTarget) {
  // No file at all, a folder named like an entry, a link that leads nowhere, an unreadable file
  // (root reads everything, so an over-long one stands in for it).
  EXPECT_EQ(TargetOf(scratch_ / "apps/none.desktop"), "");
  EXPECT_EQ(TargetOf(scratch_.MakeFolder("apps/folder.desktop")), "");
  // The link points at a file that is never made.
  ASSERT_EQ(::symlink((scratch_ / "gone.desktop").c_str(), (scratch_ / "dangling.desktop").c_str()),
            0);
  EXPECT_EQ(TargetOf(scratch_ / "dangling.desktop"), "");
  std::string huge = "[Desktop Entry]\nType=Application\nExec=gone-tool\n";
  // The padding alone reaches the size limit, so the whole file is over it. Its Exec, which would
  // otherwise be a missing target, is never read.
  huge.append(static_cast<std::size_t>(platform::kMaxSettingsFileBytes), '#');
  EXPECT_EQ(TargetOf(Entry("huge.desktop", huge)), "");
  const std::string locked =
      Entry("locked.desktop", "[Desktop Entry]\nType=Application\nExec=gone-tool\n");
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  // Mode 0 does not stop root from reading, so the expectation runs only for other users.
  if (::geteuid() != 0) {
    EXPECT_EQ(TargetOf(locked), "");
  }
}

// Only a final ".desktop", in any case, is dropped. The bare name ".desktop" leaves an empty
// caption.
TEST(ShortcutCaptionTest, DropsTheShortcutExtension) {
  EXPECT_EQ(ShortcutCaption("Firefox.desktop"), "Firefox");
  EXPECT_EQ(ShortcutCaption("Upper.DESKTOP"), "Upper");
  EXPECT_EQ(ShortcutCaption(".desktop"), "");
  EXPECT_EQ(ShortcutCaption("plain"), "plain");
  EXPECT_EQ(ShortcutCaption("x.desktop.bak"), "x.desktop.bak");
}

// An empty target is valid, and an existing file or folder is found. An absent path is missing,
// and so is any relative one, even "f", although a file of that name exists in the scratch folder.
TEST(IsTargetMissingTest, EmptyTargetsAreValidAndRelativeOnesMissing) {
  platform::posix::PosixFileSystem fs;
  test::ScratchFolder scratch;
  EXPECT_FALSE(IsTargetMissing(fs, ""));
  EXPECT_FALSE(IsTargetMissing(fs, scratch.path()));
  EXPECT_FALSE(IsTargetMissing(fs, scratch.MakeFile("f", "x")));
  EXPECT_TRUE(IsTargetMissing(fs, scratch / "g"));
  EXPECT_TRUE(IsTargetMissing(fs, "f"));
}

}  // namespace
}  // namespace ostrel::tools
