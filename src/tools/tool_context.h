// What a tool window's logic works with: the platform services, the settings files, the
// language state and whether the program was started with the tool's switch. The front end
// (the desktop program or the command line) builds one and keeps it alive while the tool is
// open; tests build their own with fakes and scratch folders.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lang/apply_language.h"
#include "platform/dispatcher.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/shell.h"
#include "platform/special_folders.h"
#include "platform/user_store.h"

namespace ostrel::tools {

struct ToolContext {
  platform::FileSystem& fileSystem;
  platform::Shell& shell;
  platform::SpecialFolders& specialFolders;
  platform::Drives& drives;
  // Runs the scan's notifications on the tool's own thread (the window thread).
  platform::Dispatcher& dispatcher;
  // Column widths (the registry store of Windows).
  platform::UserStore& userStore;
  // The current language; the shared texts are read from it.
  lang::LanguageState& language;
  // Config.ini and ignore.ini.
  std::string configIni;
  std::string ignoreIni;
  // ApplyLanguage with a window key. The desktop program passes the main window's, which also
  // refreshes its language button; empty: lang::ApplyLanguage over `language`.
  std::function<lang::LanguageRun(std::string_view windowKey)> applyLanguage;
  // The program was started with the tool's switch: closing the tool ends the program.
  bool endsProgram = false;
};

// ApplyLanguage(windowKey) as the context says.
inline lang::LanguageRun ApplyToolLanguage(ToolContext& context, std::string_view windowKey) {
  if (context.applyLanguage) return context.applyLanguage(windowKey);
  return lang::ApplyLanguage(context.fileSystem, context.language, windowKey);
}

// What closing a tool window tells its window layer.
struct ToolCloseResult {
  // The text for an error box when a settings store refused a write; empty when none did.
  std::string error;
  // End the whole program now (the tool was opened by its switch).
  bool endProgram = false;
};

}  // namespace ostrel::tools
