#include "cli/tool_session.h"

#include "lang/catalogue.h"
#include "lang/language_files.h"
#include "settings/config_store.h"

namespace ostrel::cli {

ToolSession::ToolSession(CommandContext& command)
    : folders_(command.options.Folders(*command.services.fileSystem)) {
  platform::Services& services = command.services;
  platform::FileSystem& fs = *services.fileSystem;
  userStore_ = platform::CreateNativeUserStore(fs);
  language_.langsFolder = lang::LangsFolder(folders_);
  language_.currentLang = settings::ConfigStore(folders_.ConfigIni(), fs).Lang();
  // The main window's run at start-up, which fills the shared texts every tool reads.
  lang::ApplyLanguage(fs, language_, lang::kMainWindowKey);
  context_ = std::make_unique<tools::ToolContext>(tools::ToolContext{fs,
                                                                     *services.shell,
                                                                     *services.specialFolders,
                                                                     *services.drives,
                                                                     dispatcher_,
                                                                     *userStore_,
                                                                     language_,
                                                                     folders_.ConfigIni(),
                                                                     folders_.IgnoreIni(),
                                                                     {},
                                                                     false});
}

void ToolSession::RunUntil(const std::function<bool()>& done) {
  while (!done()) dispatcher_.WaitAndRun(std::chrono::milliseconds(20));
  dispatcher_.RunPending();
}

}  // namespace ostrel::cli
