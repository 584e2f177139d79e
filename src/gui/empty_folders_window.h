// The empty-folder window (Form_PP): the search of every drive for plain folders that hold
// nothing, the list of the folders found with their number, the folder being searched, and the
// removal of every listed folder. The logic is tools::EmptyFolders; this class only shows its
// state and forwards the user's actions.
#pragma once

#include <QTimer>
#include <memory>

#include "gui/anchored_layout.h"
#include "gui/form_state.h"
#include "gui/ostrel_dialog.h"
#include "tools/empty_folders.h"
#include "tools/result_list_listener.h"
#include "tools/tool_context.h"

class QAction;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace ostrel::gui {

class EmptyFoldersModel;

class EmptyFoldersWindow : public OstrelDialog, private tools::ResultListListener {
  Q_OBJECT

 public:
  // FormCreate. `context` outlives the window.
  EmptyFoldersWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent = nullptr);
  ~EmptyFoldersWindow() override;

  tools::EmptyFolders& Logic() { return *logic_; }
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
  void SyncSelection();
  void DeleteTriggered();
  void DeleteSome();

  std::unique_ptr<tools::EmptyFolders> logic_;
  std::unique_ptr<EmptyFoldersModel> model_;
  FormState formState_;
  AnchoredLayout layout_;
  QTimer deleteTimer_;
  bool shownOnce_ = false;
  bool syncing_ = false;  // the window itself changes the selection

  QAction* start_ = nullptr;
  QAction* stop_ = nullptr;
  QAction* delete_ = nullptr;
  QPushButton* quit_ = nullptr;
  QTableView* list_ = nullptr;
  QLabel* dirFind_ = nullptr;
  QLabel* statistic_ = nullptr;
  QProgressBar* working_ = nullptr;
  QFrame* deletePanel_ = nullptr;
  QProgressBar* deleteBar_ = nullptr;
};

}  // namespace ostrel::gui
