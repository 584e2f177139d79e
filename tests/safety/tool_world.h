// The four tools over the real file system of a scratch folder, with system calls that fail on
// demand: special folders and drives point into the scratch folder, a queue dispatcher stands in
// for the window thread, English texts.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "lang/apply_language.h"
#include "platform/dispatcher.h"
#include "platform/posix/posix_file_system.h"
#include "platform/user_store.h"
#include "safety/faulty_sys_calls.h"
#include "support/scratch_folder.h"
#include "tools/file_tool_fixture.h"
#include "tools/tool_context.h"

namespace ostrel::safety {

struct ToolWorld {
  ToolWorld() {
    language.langsFolder = scratch / "Langs";
    lang::ApplyLanguage(fs, language, "");
    folders.temp = scratch.MakeFolder("tmp");
    folders.userValues["Desktop"] = scratch.MakeFolder("Desktop");
    folders.userValues["Programs"] = scratch.MakeFolder("applications");
  }

  // Pumps the dispatcher until the tool's scan has ended.
  template <typename Tool>
  bool WaitForScan(Tool& tool) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (tool.Busy() && std::chrono::steady_clock::now() < deadline) {
      dispatcher.WaitAndRun(std::chrono::milliseconds(5));
    }
    dispatcher.RunPending();
    return !tool.Busy();
  }

  test::ScratchFolder scratch;
  FaultySysCalls sys;
  platform::posix::PosixFileSystem fs{sys};
  tools::tests::FakeSpecialFolders folders;
  tools::tests::FakeDrives drives;
  tools::tests::TestShell shell;
  platform::QueueDispatcher dispatcher;
  std::unique_ptr<platform::UserStore> store =
      platform::CreateIniUserStore(scratch / "store/layout.ini", fs);
  lang::LanguageState language;
  std::string configIni = scratch / "settings/Config.ini";
  std::string ignoreIni = scratch / "settings/ignore.ini";
  tools::ToolContext context{fs,       shell,     folders,   drives, dispatcher, *store,
                             language, configIni, ignoreIni, {},     false};
};

}  // namespace ostrel::safety
