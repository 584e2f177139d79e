// The services that the empty-folder and invalid-shortcut tests hand to a tool: the real POSIX
// file system (tests build real trees in a scratch folder), fakes for the shell, the special
// folders and the drives, a queue dispatcher that the test pumps, a per-user store and the
// settings files in the scratch folder, and a language state without language files (every
// text its English default).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fsutil/fakes.h"
#include "lang/apply_language.h"
#include "lang/catalogue.h"
#include "platform/dispatcher.h"
#include "platform/forwarding_file_system.h"
#include "platform/services.h"
#include "platform/user_store.h"
#include "support/scratch_folder.h"
#include "tools/tool_context.h"

namespace ostrel::tools::test {

// Passes every call to the file system underneath; tests override what they need to change.
using ForwardingFileSystem = platform::ForwardingFileSystem;

struct ToolServices {
  // `fileSystem` replaces the real file system in the tool's context (a decorator of `fs`).
  explicit ToolServices(const ostrel::test::ScratchFolder& scratch,
                        std::vector<platform::DriveRoot> driveRoots = {},
                        platform::FileSystem* fileSystem = nullptr)
      : drives(std::move(driveRoots)),
        userStore(platform::CreateIniUserStore(scratch / "settings/user.ini", fs)) {
    language.langsFolder = scratch / "no-langs/";
    // The main window's run at start-up fills the shared texts, as in the program.
    lang::ApplyLanguage(fs, language, lang::kMainWindowKey);
    context = std::make_unique<ToolContext>(ToolContext{fileSystem != nullptr ? *fileSystem : fs,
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

  // Runs what the worker handed over until `done` holds (at most `timeout`).
  bool PumpUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      dispatcher.WaitAndRun(std::chrono::milliseconds(5));
    }
    dispatcher.RunPending();
    return true;
  }

  std::unique_ptr<platform::FileSystem> fsOwner = platform::CreateNativeFileSystem();

  platform::FileSystem& fs = *fsOwner;
  fsutil::test::FakeShell shell;
  fsutil::test::FakeSpecialFolders specialFolders;
  fsutil::test::FakeDrives drives;
  platform::QueueDispatcher dispatcher;
  std::unique_ptr<platform::UserStore> userStore;
  lang::LanguageState language;
  std::unique_ptr<ToolContext> context;
};

}  // namespace ostrel::tools::test
