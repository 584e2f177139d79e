// What a tool's logic needs when the command line runs it: the settings files of this run
// (with --config-dir), the per-user store, the current language with its shared texts (as the
// desktop program has them after start-up), and a queue dispatcher that the command pumps in
// place of the window thread's event loop. The commands of the four tools build one each.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "cli/command.h"
#include "cli/listing_end.h"
#include "cli/progress_line.h"
#include "cli/trash_option.h"
#include "lang/apply_language.h"
#include "platform/dispatcher.h"
#include "platform/user_store.h"
#include "settings/program_folders.h"
#include "tools/tool_context.h"

namespace ostrel::cli {

class ToolSession {
 public:
  explicit ToolSession(CommandContext& command);
  ToolSession(const ToolSession&) = delete;
  ToolSession& operator=(const ToolSession&) = delete;

  tools::ToolContext& Context() { return *context_; }
  const settings::ProgramFolders& Folders() const { return folders_; }

  // Runs what the tool's search hands to its thread until `done` holds. At the first Ctrl-C
  // (platform/interrupt.h) it calls `stop` once, the tool's own Stop, and runs on until the
  // search has wound down. `figures` feeds `progress` at every turn; the line is erased at the end.
  void RunUntil(const std::function<bool()>& done, const std::function<void()>& stop = {},
                ProgressLine* progress = nullptr,
                const std::function<ProgressFigures()>& figures = {});

  // What a scan that runs on the caller's thread (the invalid-shortcut search) calls at each of
  // its turns, as RunUntil does between its waits: at the first Ctrl-C `stop` once, and
  // `figures` fed to `progress`.
  static std::function<void()> ScanTurn(std::function<void()> stop, ProgressLine* progress,
                                        std::function<ProgressFigures()> figures);

  // A tool's deletion pass in steps (`step` until it returns false), ended early by Ctrl-C:
  // what was done is kept and counted. `position` gives the rows done and the total for the
  // progress line.
  void RunDeletion(const std::function<bool()>& step, ProgressLine* progress = nullptr,
                   const std::function<std::pair<std::size_t, std::size_t>()>& position = {});

  // The deletion that `request` (--delete or --trash) asks of a tool's logic, with its
  // progress: none when not asked or after a scan stopped by Ctrl-C. True when a pass was asked
  // for and allowed (its summary is then the tool's Deleted()).
  template <typename Tool>
  bool RunRequestedDeletion(Tool& tool, const DeletionRequest& request, bool scanStopped,
                            ProgressLine& progress) {
    if (!request.run || scanStopped) return false;
    tool.SetTrashState(request.trashState);
    if (tool.BeginDelete()) {
      RunDeletion([&] { return tool.DeleteStep(kDeletionStep); }, &progress,
                  [&] {
                    return std::pair(tool.View().deleteProgressPosition,
                                     tool.View().deleteProgressMax);
                  });
    }
    return true;
  }

 private:
  settings::ProgramFolders folders_;
  platform::QueueDispatcher dispatcher_;
  std::unique_ptr<platform::UserStore> userStore_;
  lang::LanguageState language_;
  std::unique_ptr<tools::ToolContext> context_;
};

}  // namespace ostrel::cli
