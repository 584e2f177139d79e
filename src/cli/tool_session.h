// What a tool's logic needs when the command line runs it: the settings files of this run
// (with --config-dir), the per-user store, the current language with its shared texts (as the
// desktop program has them after start-up), and a queue dispatcher that the command pumps in
// place of the window thread's event loop. The commands of the four tools build one each.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "cli/command.h"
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

  // Runs what the tool's search hands to its thread until `done` holds.
  void RunUntil(const std::function<bool()>& done);

 private:
  settings::ProgramFolders folders_;
  platform::QueueDispatcher dispatcher_;
  std::unique_ptr<platform::UserStore> userStore_;
  lang::LanguageState language_;
  std::unique_ptr<tools::ToolContext> context_;
};

}  // namespace ostrel::cli
