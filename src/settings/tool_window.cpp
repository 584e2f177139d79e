/*
 * Maps each tool window to its store subkey and its switch. ToolForSwitch walks kToolWindows in
 * order and matches exactly, with case, so "QC" finds no tool.
 */
#include "settings/tool_window.h"

namespace ostrel::settings {

std::string_view StoreKey(ToolWindow tool) {
  switch (tool) {
    case ToolWindow::kQuickClear:
      return "QC";
    case ToolWindow::kFullClear:
      return "FC";
    case ToolWindow::kEmptyFolders:
      return "PP";
    case ToolWindow::kInvalidShortcuts:
      return "EL";
  }
  // An empty view is returned for a value that is none of the four enumerators.
  return {};
}

std::string_view SwitchOf(ToolWindow tool) {
  switch (tool) {
    case ToolWindow::kQuickClear:
      return "qc";
    case ToolWindow::kFullClear:
      return "fc";
    case ToolWindow::kEmptyFolders:
      return "pp";
    case ToolWindow::kInvalidShortcuts:
      return "el";
  }
  return {};
}

std::optional<ToolWindow> ToolForSwitch(std::string_view argument) {
  for (ToolWindow tool : kToolWindows) {
    if (argument == SwitchOf(tool)) return tool;
  }
  return std::nullopt;
}

}  // namespace ostrel::settings
