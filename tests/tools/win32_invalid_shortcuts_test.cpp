// The invalid-shortcut search over shell links (.lnk) made with the shell-link object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/shortcut_target.h"
#include "support/win32_shell_link.h"
#include "tools/invalid_shortcuts.h"
#include "tools/pp_el_context.h"

namespace ostrel::tools {
namespace {

class Win32InvalidShortcutsTest : public ::testing::Test {
 protected:
  Win32InvalidShortcutsTest() : services_(scratch_) {
    services_.specialFolders.userValues["Start Menu"] = scratch_ / "menu";
    services_.specialFolders.userValues["Desktop"] = scratch_ / "Desktop";
    shortcuts_ = platform::CreateNativeShortcutTargets(services_.fs);
  }

  void Link(const std::string& relative, const std::string& target) {
    scratch_.MakeFolder(relative.substr(0, relative.rfind('/')));
    ASSERT_TRUE(ostrel::test::MakeShellLink(scratch_ / relative, target)) << relative;
  }

  ostrel::test::ScratchFolder scratch_;
  test::ToolServices services_;
  std::unique_ptr<platform::ShortcutTargets> shortcuts_;
};

TEST_F(Win32InvalidShortcutsTest, ListsTheLinksWhoseTargetIsGoneAndDeletesThem) {
  const std::string existing = scratch_.MakeFile("docs/existing.txt", "x");
  Link("menu/fine.lnk", existing);
  Link("menu/folder.lnk", scratch_ / "docs");
  Link("menu/Games/gone.lnk", scratch_ / "bin/gone.exe");
  Link("Desktop/old report.lnk", scratch_ / "docs/old report.doc");
  scratch_.MakeFile("Desktop/readme.txt", "not a shortcut");

  InvalidShortcuts tool(*services_.context, *shortcuts_);
  tool.Show();
  // The user's Start Menu and Desktop, then the common folders, which this test leaves empty.
  EXPECT_EQ(tool.Folders(),
            (std::vector<std::string>{scratch_ / "menu/", scratch_ / "Desktop/", "", ""}));
  tool.TimerFired();

  struct Expected {
    std::string caption, folder, target;
  };
  const std::vector<Expected> expected = {
      {"gone", scratch_ / "menu/Games/", scratch_ / "bin/gone.exe"},
      {"old report", scratch_ / "Desktop/", scratch_ / "docs/old report.doc"},
  };
  ASSERT_EQ(tool.Rows().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(tool.Rows()[i].caption, expected[i].caption);
    EXPECT_EQ(tool.Rows()[i].folder, expected[i].folder);
    EXPECT_EQ(tool.Rows()[i].target, expected[i].target);
  }
  EXPECT_EQ(tool.Rows()[1].FullPath(), scratch_ / "Desktop/old report.lnk");

  // Deletion adds the extension back, takes the group the last link leaves empty, and keeps
  // the searched folders and everything that is no broken link.
  ASSERT_TRUE(tool.BeginDelete());
  while (tool.DeleteStep(1)) {
  }
  EXPECT_FALSE(ostrel::test::Exists(scratch_ / "menu/Games"));
  EXPECT_FALSE(ostrel::test::Exists(scratch_ / "Desktop/old report.lnk"));
  for (const char* kept :
       {"menu/fine.lnk", "menu/folder.lnk", "Desktop/readme.txt", "docs/existing.txt"}) {
    EXPECT_TRUE(ostrel::test::Exists(scratch_ / kept)) << kept;
  }
  EXPECT_TRUE(tool.Rows().empty());
}

}  // namespace
}  // namespace ostrel::tools
