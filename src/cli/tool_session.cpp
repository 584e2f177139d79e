#include "cli/tool_session.h"

#include "cli/command_language.h"

namespace ostrel::cli {

ToolSession::ToolSession(CommandContext& command)
    : folders_(command.options.Folders(*command.services.fileSystem)) {
  platform::Services& services = command.services;
  platform::FileSystem& fs = *services.fileSystem;
  userStore_ = platform::CreateNativeUserStore(fs);
  // The main window's run at start-up, which fills the shared texts every tool reads.
  LoadCommandLineLanguage(command, fs, folders_, language_);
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
