// The four tool windows, as the main window opens them. Each is made anew for every opening and
// released when it closes.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "lang/control_ref.h"
#include "platform/shortcut_target.h"
#include "settings/tool_window.h"
#include "tools/tool_context.h"

namespace ostrel::gui {

class SkinManager;

// What a tool window needs from the program.
struct ToolWindowContext {
  SkinManager* skins = nullptr;
  // ApplyLanguage with the window's key; the main window's language button follows.
  std::function<std::vector<lang::TextAssignment>(std::string_view windowKey)> applyLanguage;
  // What the tools' logic works with; the program builds it for each opening of a tool. Without
  // it a tool shows its placeholder.
  tools::ToolContext* tools = nullptr;
  // The reader of shortcut files, for the invalid-shortcut search.
  platform::ShortcutTargets* shortcuts = nullptr;
};

// A new window of `tool`.
std::unique_ptr<QDialog> CreateToolWindow(settings::ToolWindow tool, ToolWindowContext& context,
                                          QWidget* parent);

// The window object's name ("Form_QuickClear", "Form_FullClear", "Form_PP", "Form_EL") and its
// key for ApplyLanguage ("QuickClear", "FullClear", "PP", "EL").
std::string_view ToolFormName(settings::ToolWindow tool);
std::string_view ToolLanguageKey(settings::ToolWindow tool);

}  // namespace ostrel::gui
