// The invalid-shortcut window (Form_EL): the shortcuts on the desktop and in the start menu whose
// target is gone, with their folder and target, a check box each, and the deletion of the checked
// ones. The search starts by itself once the window is on screen and runs on the window's thread;
// the logic is tools::InvalidShortcuts, this class only shows its state and forwards the user's
// actions.
#pragma once

#include <QTimer>
#include <memory>

#include "gui/anchored_layout.h"
#include "gui/form_state.h"
#include "gui/ostrel_dialog.h"
#include "platform/shortcut_target.h"
#include "tools/invalid_shortcuts.h"
#include "tools/result_list_listener.h"
#include "tools/tool_context.h"

class QAction;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace ostrel::gui {

class ShortcutRowsModel;

class InvalidShortcutsWindow : public OstrelDialog, private tools::ResultListListener {
  Q_OBJECT

 public:
  // FormCreate. `context` and `shortcuts` outlive the window.
  InvalidShortcutsWindow(tools::ToolContext& context, platform::ShortcutTargets& shortcuts,
                         SkinManager* skins, QWidget* parent = nullptr);
  ~InvalidShortcutsWindow() override;

  tools::InvalidShortcuts& Logic() { return *logic_; }
  QTableView* List() const { return list_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool CloseQuery(int result) override;

 private:
  // tools::ResultListListener
  void BeginAppendRows(std::size_t first, std::size_t count) override;
  void EndAppendRows() override;
  void BeginResetRows() override;
  void EndResetRows() override;
  void StateChanged() override;

  void BuildControls();
  QAction* MakeAction(const char* name, QPushButton* button);
  void ApplyLanguageTexts(const std::vector<lang::TextAssignment>& texts);
  void Refresh();
  // Runs `search` (the timer's first update or Action_Update) with the window's events let
  // through at every shortcut found; a close asked for meanwhile happens when it returns.
  void RunSearch(const std::function<void(const std::function<void()>&)>& search);
  void DeleteTriggered();
  void DeleteSome();
  std::vector<std::int32_t> ColumnWidths() const;

  std::unique_ptr<tools::InvalidShortcuts> logic_;
  std::unique_ptr<ShortcutRowsModel> model_;
  FormState formState_;
  AnchoredLayout layout_;
  QTimer startTimer_;  // Timer_FR
  QTimer deleteTimer_;
  bool shownOnce_ = false;
  bool closePending_ = false;  // closed while the search ran

  QAction* update_ = nullptr;
  QAction* delete_ = nullptr;
  QPushButton* quit_ = nullptr;
  QTableView* list_ = nullptr;
  QFrame* infoPanel_ = nullptr;
  QLabel* info_ = nullptr;
  QProgressBar* working_ = nullptr;
  QFrame* deletePanel_ = nullptr;
  QProgressBar* deleteBar_ = nullptr;
};

}  // namespace ostrel::gui
