// The four tool windows, as the main window opens them. Each is made anew for every opening and
// released when it closes.
#pragma once

#include <QDialog>
#include <memory>

#include "platform/shortcut_target.h"
#include "settings/tool_window.h"
#include "tools/tool_context.h"

namespace ostrel::gui {

class SkinManager;

// A new window of `tool`, working with `tools` (which the program builds for each opening) and,
// for the invalid-shortcut search, with `shortcuts`, the reader of shortcut files.
std::unique_ptr<QDialog> CreateToolWindow(settings::ToolWindow tool, tools::ToolContext& tools,
                                          platform::ShortcutTargets& shortcuts, SkinManager* skins,
                                          QWidget* parent);

}  // namespace ostrel::gui
