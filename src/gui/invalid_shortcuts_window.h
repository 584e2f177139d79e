// The invalid-shortcut window (Form_EL): the shortcuts on the desktop and in the start menu whose
// target is gone, with their folder and target, a check box each, and the deletion of the checked
// ones. The search starts by itself once the window is on screen and runs on the window's thread;
// the logic is tools::InvalidShortcuts, the window is the shared result-list window plus the
// information panel and the start timer.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>

#include "gui/result_list_window.h"
#include "platform/shortcut_target.h"

#include "tools/invalid_shortcuts.h"

namespace ostrel::gui {

class ShortcutRowsModel;

class InvalidShortcutsWindow : public ResultListWindow {
  Q_OBJECT

 public:
  // FormCreate. `context` and `shortcuts` outlive the window.
  InvalidShortcutsWindow(tools::ToolContext& context, platform::ShortcutTargets& shortcuts,
                         SkinManager* skins, QWidget* parent = nullptr);
  ~InvalidShortcutsWindow() override;

  tools::InvalidShortcuts& Logic() { return *logic_; }

 protected:
  const tools::ResultListView& ListView() const override { return logic_->View(); }
  const tools::PassReport& Report() const override { return logic_->Report(); }
  bool Undo() override { return logic_->Undo(); }
  bool BeginDelete(std::optional<std::string> trashState) override {
    logic_->SetTrashState(std::move(trashState));
    return logic_->BeginDelete();
  }
  bool DeleteStep() override { return logic_->DeleteStep(); }
  void ShowProperties(std::size_t row) override { logic_->ShowProperties(row); }
  void SelectRow(std::optional<std::size_t> row) override { logic_->SelectRow(row); }
  tools::ToolCloseResult CloseLogic(const std::vector<std::int32_t>& columnWidths) override {
    return logic_->CloseQuery(columnWidths);
  }
  void RefreshOwn() override;
  void FirstShow() override;
  bool CloseQuery(int result) override;

 private:
  void BuildControls();
  // Runs `search` (the timer's first update or Action_Update) with the window's events let
  // through at every shortcut found; a close asked for meanwhile happens when it returns.
  void RunSearch(const std::function<void(const std::function<void()>&)>& search);

  std::unique_ptr<tools::InvalidShortcuts> logic_;
  std::unique_ptr<ShortcutRowsModel> model_;
  QTimer startTimer_;          // Timer_FR
  bool closePending_ = false;  // closed while the search ran

  QFrame* infoPanel_ = nullptr;
  QLabel* info_ = nullptr;
};

}  // namespace ostrel::gui
