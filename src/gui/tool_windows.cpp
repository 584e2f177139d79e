/*
 * Creates a new window of the class that matches the tool enumerator, passing on the tool context,
 * the skins and the parent. Only the invalid-shortcuts window also gets the shortcut reader, and
 * the caller owns the window returned.
 */
#include "gui/tool_windows.h"

#include "gui/empty_folders_window.h"
#include "gui/full_clear_window.h"
#include "gui/invalid_shortcuts_window.h"
#include "gui/quick_clear_window.h"

namespace ostrel::gui {

std::unique_ptr<QDialog> CreateToolWindow(settings::ToolWindow tool, tools::ToolContext& tools,
                                          platform::ShortcutTargets& shortcuts, SkinManager* skins,
                                          QWidget* parent) {
  switch (tool) {
    case settings::ToolWindow::kQuickClear:
      return std::make_unique<QuickClearWindow>(tools, skins, parent);
    case settings::ToolWindow::kFullClear:
      return std::make_unique<FullClearWindow>(tools, skins, parent);
    case settings::ToolWindow::kEmptyFolders:
      return std::make_unique<EmptyFoldersWindow>(tools, skins, parent);
    case settings::ToolWindow::kInvalidShortcuts:
      return std::make_unique<InvalidShortcutsWindow>(tools, shortcuts, skins, parent);
  }
  // Reached only by a value outside the four enumerators; callers then get nullptr and must check
  // for it.
  return nullptr;
}

}  // namespace ostrel::gui
