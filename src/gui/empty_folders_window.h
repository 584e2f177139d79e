// The empty-folder window (Form_PP): the search of every drive for plain folders that hold
// nothing, the list of the folders found with their number, the folder being searched, and the
// removal of every listed folder. The logic is tools::EmptyFolders; the window is the shared
// result-list window with nothing of its own but its one-column list.
#pragma once

#include <memory>

#include "gui/result_list_window.h"

#include "tools/empty_folders.h"

namespace ostrel::gui {

class EmptyFoldersModel;

class EmptyFoldersWindow : public ResultListWindow {
  Q_OBJECT

 public:
  // FormCreate. `context` outlives the window.
  EmptyFoldersWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent = nullptr);
  ~EmptyFoldersWindow() override;

  tools::EmptyFolders& Logic() { return *logic_; }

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
  tools::ToolCloseResult CloseLogic(const std::vector<std::int32_t>&) override {
    return logic_->CloseQuery();
  }
  void FirstShow() override;

 private:
  void BuildControls();

  std::unique_ptr<tools::EmptyFolders> logic_;
  std::unique_ptr<EmptyFoldersModel> model_;
};

}  // namespace ostrel::gui
