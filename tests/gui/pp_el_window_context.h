// What the empty-folder and invalid-shortcut window tests hand to a window: the real file
// system over a scratch folder, fakes for the shell, the special folders and the drives, the
// program's Qt dispatcher, a per-user store and the settings files in the scratch folder, and
// the English texts (no language files).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fsutil/fakes.h"
#include "gui/qt_dispatcher.h"
#include "lang/apply_language.h"
#include "lang/catalogue.h"
#include "platform/posix/posix_file_system.h"
#include "platform/user_store.h"
#include "support/scratch_folder.h"
#include "tools/tool_context.h"

namespace ostrel::gui::test {

struct WindowServices {
  explicit WindowServices(const ostrel::test::ScratchFolder& scratch,
                          std::vector<platform::DriveRoot> driveRoots = {})
      : drives(std::move(driveRoots)),
        userStore(platform::CreateIniUserStore(scratch / "settings/user.ini", fs)) {
    language.langsFolder = scratch / "no-langs/";
    lang::ApplyLanguage(fs, language, lang::kMainWindowKey);
    context =
        std::make_unique<tools::ToolContext>(tools::ToolContext{fs,
                                                                shell,
                                                                specialFolders,
                                                                drives,
                                                                dispatcher,
                                                                *userStore,
                                                                language,
                                                                scratch / "settings/Config.ini",
                                                                scratch / "settings/ignore.ini",
                                                                {},
                                                                false});
  }

  platform::posix::PosixFileSystem fs;
  fsutil::test::FakeShell shell;
  fsutil::test::FakeSpecialFolders specialFolders;
  fsutil::test::FakeDrives drives;
  QtDispatcher dispatcher;
  std::unique_ptr<platform::UserStore> userStore;
  lang::LanguageState language;
  std::unique_ptr<tools::ToolContext> context;
};

}  // namespace ostrel::gui::test
