// The invalid-shortcut window (Form_EL): the shortcuts on the desktop and in the start menu whose
// target is gone, with their folder and target, a check box each, and the deletion of the checked
// ones. The search starts by itself once the window is on screen and runs on the window's thread;
// the logic is tools::InvalidShortcuts, the window is the shared result-list window plus the
// information panel and the start timer.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>

#include "gui/tool_logic_window.h"
#include "platform/shortcut_target.h"
#include "tools/invalid_shortcuts.h"

namespace ostrel::gui {

class InvalidShortcutsWindow : public ToolLogicWindow<tools::InvalidShortcuts> {
  Q_OBJECT

 public:
  // FormCreate. `context` and `shortcuts` outlive the window.
  InvalidShortcutsWindow(tools::ToolContext& context, platform::ShortcutTargets& shortcuts,
                         SkinManager* skins, QWidget* parent = nullptr);
  ~InvalidShortcutsWindow() override;

 protected:
  void RefreshOwn() override;
  void LogicShown() override;
  bool CloseQuery(int result) override;

 private:
  void BuildControls();
  // Runs `search` (the timer's first update or Action_Update) with the window's events let
  // through at every shortcut found; a close asked for meanwhile happens when it returns.
  void RunSearch(const std::function<void(const std::function<void()>&)>& search);

  QTimer startTimer_;          // Timer_FR
  bool closePending_ = false;  // closed while the search ran

  QFrame* infoPanel_ = nullptr;
  QLabel* info_ = nullptr;
};

}  // namespace ostrel::gui
