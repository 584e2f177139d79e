// The Quick clear window (Form_QuickClear): scans as soon as it is shown, lists the files with
// their totals, and on Delete removes them all and closes itself. The logic is
// tools::QuickClear; this class only shows its state and forwards the user's actions.
#pragma once

#include <QTimer>
#include <memory>

#include "gui/anchored_layout.h"
#include "gui/form_state.h"
#include "gui/ostrel_dialog.h"
#include "tools/quick_clear.h"
#include "tools/result_list_listener.h"
#include "tools/tool_context.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QFrame;

namespace ostrel::gui {

class FileRowsModel;

class QuickClearWindow : public OstrelDialog, private tools::ResultListListener {
  Q_OBJECT

 public:
  // FormCreate. `context` outlives the window.
  QuickClearWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent = nullptr);
  ~QuickClearWindow() override;

  tools::QuickClear& Logic() { return *logic_; }
  QTableView* List() const { return list_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool CloseQuery(int result) override;

 private:
  // tools::ResultListListener
  void BeginAppendRows(std::size_t first, std::size_t count) override;
  void EndAppendRows() override;
  void BeginResetRows() override;
  void EndResetRows() override;
  void StateChanged() override;
  void SearchFailed(const std::string& message) override;

  void BuildControls();
  void ApplyLanguageTexts(const std::vector<lang::TextAssignment>& texts);
  void Refresh();
  void DeleteClicked();
  void DeleteSome();
  std::vector<std::int32_t> ColumnWidths() const;

  tools::ToolContext& context_;
  std::unique_ptr<tools::QuickClear> logic_;
  std::unique_ptr<FileRowsModel> model_;
  FormState formState_;
  AnchoredLayout layout_;
  QTimer deleteTimer_;
  bool shownOnce_ = false;

  QLabel* logo_ = nullptr;
  QLabel* info_ = nullptr;
  QFrame* bevel_ = nullptr;
  QTableView* list_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QLabel* findSize_ = nullptr;
  QFrame* analysingPanel_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QFrame* deletePanel_ = nullptr;
  QProgressBar* deleteBar_ = nullptr;
};

}  // namespace ostrel::gui
