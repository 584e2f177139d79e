/*
 * Builds one tool context from the run's folders, a native user store and the loaded language, and
 * pumps the tool's queue dispatcher on the command's own thread. RunUntil and ScanTurn check for
 * Ctrl-C between turns and draw the progress line, and RunDeletion drives a deletion step by step.
 */
#include "cli/tool_session.h"

#include "cli/command_language.h"
#include "platform/interrupt.h"

namespace ostrel::cli {

ToolSession::ToolSession(CommandContext& command)
    : folders_(command.options.Folders(*command.services.fileSystem)) {
  platform::Services& services = command.services;
  platform::FileSystem& fs = *services.fileSystem;
  userStore_ = platform::CreateNativeUserStore(fs);
  // The main window's run at start-up, which fills the shared texts every tool reads.
  LoadCommandLineLanguage(command, fs, folders_, language_);
  // The context holds dispatcher_, *userStore_ and language_, which are declared before context_.
  // They are therefore built before it and destroyed after it.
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

void ToolSession::RunUntil(const std::function<bool()>& done, const std::function<void()>& stop,
                           ProgressLine* progress,
                           const std::function<ProgressFigures()>& figures) {
  const std::function<void()> turn = ScanTurn(stop, progress, figures);
  while (!done()) {
    turn();
    // Waits at most 20 ms for queued work, so the interrupt check and the progress line come round
    // about that often even when the search posts nothing.
    dispatcher_.WaitAndRun(std::chrono::milliseconds(20));
  }
  // Work posted just before done() turned true is still run before returning.
  dispatcher_.RunPending();
  if (progress != nullptr) progress->Erase();
}

std::function<void()> ToolSession::ScanTurn(std::function<void()> stop, ProgressLine* progress,
                                            std::function<ProgressFigures()> figures) {
  return
      [stop = std::move(stop), progress, figures = std::move(figures), stopped = false]() mutable {
        if (!stopped && stop && platform::InterruptRequested()) {
          stop();
          stopped = true;
        }
        if (progress != nullptr && figures) progress->Show(figures());
      };
}

void ToolSession::RunDeletion(
    const std::function<bool()>& step, ProgressLine* progress,
    const std::function<std::pair<std::size_t, std::size_t>()>& position) {
  // Small steps, so that Ctrl-C ends the pass soon after the file being deleted.
  while (!platform::InterruptRequested() && step()) {
    // The position is read after each step, so the line shows rows done so far out of the total.
    if (progress != nullptr && position) {
      const auto [done, total] = position();
      progress->Show({.done = done, .total = total});
    }
  }
  if (progress != nullptr) progress->Erase();
}

}  // namespace ostrel::cli
