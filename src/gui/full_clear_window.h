// The Full clear window (Form_FullClear): the drives and junk categories to search, the result
// list with a check box per find, the running count and total, the folder being searched, and
// the deletion of the checked finds. The logic is tools::FullClear; this class only shows its
// state and forwards the user's actions.
#pragma once

#include <QString>
#include <QTimer>
#include <memory>

#include "gui/anchored_layout.h"
#include "gui/form_state.h"
#include "gui/ostrel_dialog.h"
#include "tools/full_clear.h"
#include "tools/result_list_listener.h"
#include "tools/tool_context.h"

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;

namespace ostrel::gui {

class FileRowsModel;

class FullClearWindow : public OstrelDialog, private tools::ResultListListener {
  Q_OBJECT

 public:
  // FormCreate. `context` outlives the window.
  FullClearWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent = nullptr);
  ~FullClearWindow() override;

  tools::FullClear& Logic() { return *logic_; }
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
  void SearchFailed(const std::string& message) override;

  void BuildControls();
  QAction* MakeAction(const char* name, QPushButton* button);
  void ApplyLanguageTexts(const std::vector<lang::TextAssignment>& texts);
  void Refresh();
  void SyncCheckLists();
  void ShowFolder(const QString& folder);
  void SyncSelection();
  void DeleteTriggered();
  void DeleteSome();
  std::vector<std::int32_t> ColumnWidths() const;

  tools::ToolContext& context_;
  std::unique_ptr<tools::FullClear> logic_;
  std::unique_ptr<FileRowsModel> model_;
  FormState formState_;
  AnchoredLayout layout_;
  QTimer deleteTimer_;
  bool shownOnce_ = false;
  QString folder_;        // the folder label's whole text
  bool syncing_ = false;  // the window itself changes a check mark or the selection

  QAction* start_ = nullptr;
  QAction* stop_ = nullptr;
  QAction* delete_ = nullptr;
  QTableView* list_ = nullptr;
  QListWidget* drives_ = nullptr;
  QListWidget* categories_ = nullptr;
  QPushButton* setDefault_ = nullptr;
  QLabel* dirFind_ = nullptr;
  QLabel* statistic_ = nullptr;
  QProgressBar* working_ = nullptr;
  QFrame* deletePanel_ = nullptr;
  QProgressBar* deleteBar_ = nullptr;
};

}  // namespace ostrel::gui
