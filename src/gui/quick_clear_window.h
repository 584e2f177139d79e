// The Quick clear window (Form_QuickClear): the scan of the chosen folders starts as the window
// is shown, under the analysis panel; then the files found are listed with their totals, and
// Delete removes them all, under the removal panel, and closes the window. The logic is
// tools::QuickClear; the window is the shared result-list window plus the analysis panel and
// its own Delete button.
#pragma once

#include <memory>

#include "gui/result_list_window.h"
#include "tools/quick_clear.h"

namespace ostrel::gui {

class FileRowsModel;

class QuickClearWindow : public ResultListWindow {
  Q_OBJECT

 public:
  // FormCreate. `context` outlives the window.
  QuickClearWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent = nullptr);
  ~QuickClearWindow() override;

  tools::QuickClear& Logic() { return *logic_; }

 protected:
  const tools::ResultListView& ListView() const override;
  const tools::PassReport& Report() const override { return logic_->Report(); }
  bool Undo() override { return logic_->Undo(); }
  bool BeginDelete(std::optional<std::string> trashState) override;
  bool DeleteStep() override;
  void ShowProperties(std::size_t row) override;
  tools::ToolCloseResult CloseLogic(const std::vector<std::int32_t>& columnWidths) override;
  void DeletionEnded() override;
  void RefreshOwn() override;
  void FirstShow() override;
  void StateChanged() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();

  std::unique_ptr<tools::QuickClear> logic_;
  std::unique_ptr<FileRowsModel> model_;

  QFrame* analysingPanel_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace ostrel::gui
