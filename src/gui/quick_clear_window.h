// The Quick clear window (Form_QuickClear): the scan of the chosen folders starts as the window
// is shown, under the analysis panel; then the files found are listed with their totals, and
// Delete removes them all, under the removal panel, and closes the window. The logic is
// tools::QuickClear; the window is the shared result-list window plus the analysis panel and
// its own Delete button.
#pragma once

#include <memory>

#include "gui/tool_logic_window.h"
#include "tools/quick_clear.h"

namespace ostrel::gui {

class QuickClearWindow : public ToolLogicWindow<tools::QuickClear> {
  Q_OBJECT

 public:
  // FormCreate. `context` outlives the window.
  QuickClearWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent = nullptr);
  ~QuickClearWindow() override;

 protected:
  void DeletionEnded() override;
  void RefreshOwn() override;
  void LogicShown() override;
  void StateChanged() override;
  void keyPressEvent(QKeyEvent* event) override;
  std::int32_t AgeLimitDays() const override { return logic_->MinAgeDays(); }
  // Quick clear has no check marks: every listed file goes.
  app::PendingDeletion PendingDeletion() const override {
    return {logic_->Rows().size(), logic_->Totals().bytes, false};
  }

 private:
  void BuildControls();

  QFrame* analysingPanel_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace ostrel::gui
