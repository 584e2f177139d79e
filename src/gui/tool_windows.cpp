#include "gui/tool_windows.h"

#include "gui/empty_folders_window.h"
#include "gui/full_clear_window.h"
#include "gui/invalid_shortcuts_window.h"
#include "gui/quick_clear_window.h"
#include "gui/tool_placeholder_window.h"
#include "lang/catalogue.h"
#include "lang/design_texts.h"

namespace ostrel::gui {

std::string_view ToolFormName(settings::ToolWindow tool) {
  switch (tool) {
    case settings::ToolWindow::kQuickClear:
      return lang::kFormQuickClear;
    case settings::ToolWindow::kFullClear:
      return lang::kFormFullClear;
    case settings::ToolWindow::kEmptyFolders:
      return lang::kFormEmptyFolders;
    case settings::ToolWindow::kInvalidShortcuts:
      return lang::kFormInvalidShortcuts;
  }
  return {};
}

std::string_view ToolLanguageKey(settings::ToolWindow tool) {
  switch (tool) {
    case settings::ToolWindow::kQuickClear:
      return lang::kQuickClearWindowKey;
    case settings::ToolWindow::kFullClear:
      return lang::kFullClearWindowKey;
    case settings::ToolWindow::kEmptyFolders:
      return lang::kEmptyFoldersWindowKey;
    case settings::ToolWindow::kInvalidShortcuts:
      return lang::kInvalidShortcutsWindowKey;
  }
  return {};
}

std::unique_ptr<QDialog> CreateToolWindow(settings::ToolWindow tool, ToolWindowContext& context,
                                          QWidget* parent) {
  if (context.tools != nullptr) {
    switch (tool) {
      case settings::ToolWindow::kQuickClear:
        return std::make_unique<QuickClearWindow>(*context.tools, context.skins, parent);
      case settings::ToolWindow::kFullClear:
        return std::make_unique<FullClearWindow>(*context.tools, context.skins, parent);
      case settings::ToolWindow::kEmptyFolders:
        return std::make_unique<EmptyFoldersWindow>(*context.tools, context.skins, parent);
      case settings::ToolWindow::kInvalidShortcuts:
        if (context.shortcuts == nullptr) break;
        return std::make_unique<InvalidShortcutsWindow>(*context.tools, *context.shortcuts,
                                                        context.skins, parent);
      default:
        break;
    }
  }
  return std::make_unique<ToolPlaceholderWindow>(tool, context, parent);
}

}  // namespace ostrel::gui
