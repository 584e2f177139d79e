// The shared result-list window joined to one tool's logic (a tools::ResultListTool): it owns
// the logic and the list model that reads its rows, and answers the window's questions about
// the list by passing them to the logic. Each tool window derives from it and adds its own
// controls.
#pragma once

#include <QTableView>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/result_list_window.h"
#include "gui/result_rows_model.h"

namespace ostrel::gui {

template <typename ToolLogic>
class ToolLogicWindow : public ResultListWindow {
 public:
  ToolLogic& Logic() { return *logic_; }

 protected:
  ToolLogicWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent,
                  const Design& design, std::unique_ptr<ToolLogic> logic)
      : ResultListWindow(context, skins, parent, design), logic_(std::move(logic)) {}

  ~ToolLogicWindow() override {
    logic_->SetListener(nullptr);
    // The view goes before the model it shows, the model before the rows it reads; the logic
    // waits for its worker when it goes.
    List()->setModel(nullptr);
  }

  // The end of the window's creation, once its controls are built: the window hears of the
  // logic's changes, and stands in the middle of the screen unless a placement was stored.
  void ListenToLogic() {
    logic_->SetListener(this);
    if (!Placement().HasSaved()) CentreOnScreen();
  }

  const tools::ResultListView& ListView() const override { return logic_->View(); }
  const tools::PassReport& Report() const override { return logic_->Report(); }
  bool Undo() override { return logic_->Undo(); }
  bool BeginDelete(std::optional<std::string> trashState) override {
    logic_->SetTrashState(std::move(trashState));
    return logic_->BeginDelete();
  }
  bool DeleteStep() override { return logic_->DeleteStep(); }
  void StopDeletion() override { logic_->StopDeletion(); }
  // The checked rows (every row where rows have no check mark), with their sizes where rows
  // have sizes; rows without a file name of their own are empty folders.
  app::PendingDeletion PendingDeletion() const override {
    app::PendingDeletion pending;
    const auto& rows = logic_->Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto row = rows[i];
      if constexpr (requires { row.checked; }) {
        if (!row.checked) continue;
      }
      ++pending.count;
      if constexpr (requires { row.size; }) pending.bytes = pending.bytes.value_or(0) + row.size;
    }
    pending.folders = !requires {
      rows[0].size;
    }
    &&!requires {
      rows[0].fileName;
    };
    return pending;
  }
  void ShowProperties(std::size_t row) override { logic_->ShowProperties(row); }
  void SelectRow(std::optional<std::size_t> row) override { logic_->SelectRow(row); }
  tools::ToolCloseResult CloseLogic(const std::vector<std::int32_t>& columnWidths) override {
    // A tool whose window stores no column widths closes without them.
    if constexpr (requires(ToolLogic & logic) { logic.CloseQuery(columnWidths); }) {
      return logic_->CloseQuery(columnWidths);
    } else {
      return logic_->CloseQuery();
    }
  }
  void FirstShow() override {
    logic_->Show();
    ApplyLanguageTexts(logic_->View().texts);
    LogicShown();
    Refresh();
  }
  // After the logic's Show and its texts, before the window follows its state.
  virtual void LogicShown() {}

  std::unique_ptr<ToolLogic> logic_;
  // Set by the tool window's constructor.
  std::unique_ptr<ResultRowsModel> rowsModel_;
};

}  // namespace ostrel::gui
