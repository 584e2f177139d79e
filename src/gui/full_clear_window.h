// The Full clear window (Form_FullClear): the drives and junk categories to search, the result
// list with a check box per find, the running count and total, the folder being searched, and
// the deletion of the checked finds. The logic is tools::FullClear; the window is the shared
// result-list window plus the two check-lists and the recommended-settings button.
#pragma once

#include <memory>

#include "gui/result_list_window.h"
#include "tools/full_clear.h"

class QListWidget;

namespace ostrel::gui {

class FileRowsModel;

class FullClearWindow : public ResultListWindow {
  Q_OBJECT

 public:
  // FormCreate. `context` outlives the window.
  FullClearWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent = nullptr);
  ~FullClearWindow() override;

  tools::FullClear& Logic() { return *logic_; }

 protected:
  const tools::ResultListView& ListView() const override;
  const tools::PassReport& Report() const override { return logic_->Report(); }
  bool Undo() override { return logic_->Undo(); }
  bool BeginDelete(std::optional<std::string> trashState) override;
  bool DeleteStep() override;
  void ShowProperties(std::size_t row) override;
  void SelectRow(std::optional<std::size_t> row) override;
  tools::ToolCloseResult CloseLogic(const std::vector<std::int32_t>& columnWidths) override;
  void RefreshOwn() override;
  void FirstShow() override;

 private:
  void BuildControls();

  std::unique_ptr<tools::FullClear> logic_;
  std::unique_ptr<FileRowsModel> model_;

  QListWidget* drives_ = nullptr;
  QListWidget* categories_ = nullptr;
  QPushButton* setDefault_ = nullptr;
};

}  // namespace ostrel::gui
