// The window that every tool's result list shares: the list itself (with its properties action on
// double-click and in its context menu), the statistic line, the folder being searched, the
// working bar, the removal panel with its bar, the Test/Stop/Delete/Close actions, the deletion
// run in slices between the window's events, and the close rules. Each tool window is this
// window plus its own option controls; it creates the parts it shows and places them.
//
// The tool's logic is reached through a few virtual functions, so this class knows nothing of
// the four tools.
#pragma once

#include <QTimer>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/deletion_question.h"
#include "gui/form_state.h"
#include "gui/glyphs.h"
#include "gui/ostrel_dialog.h"
#include "lang/control_ref.h"
#include "tools/result_list_listener.h"
#include "tools/tool_context.h"

class QAction;
class QBoxLayout;
class QFrame;
class QVBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace ostrel::tools {
struct ResultListView;
class PassReport;
}  // namespace ostrel::tools

namespace ostrel::gui {

class ResultRowsModel;

class ResultListWindow : public OstrelDialog, protected tools::ResultListListener {
  Q_OBJECT

 public:
  QTableView* List() const { return list_; }

 protected:
  // What makes one tool's window: its form name (the key of its texts), the section of its
  // stored placement, its default size (it grows with its texts), its glyph and the name of
  // its list.
  struct Design {
    std::string_view formName;
    const char* placementKey;
    QSize size;
    Glyph glyph;
    const char* listName;
  };

  ResultListWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent,
                   const Design& design);
  ~ResultListWindow() override;

  // The tool's logic.
  virtual const tools::ResultListView& ListView() const = 0;
  // Starts the deletion; `trashState`: move to the Trash, recording the pass there (nullopt:
  // delete).
  virtual bool BeginDelete(std::optional<std::string> trashState) = 0;
  virtual bool DeleteStep() = 0;
  // Stop in the removal panel: the pass ends after the current row.
  virtual void StopDeletion() = 0;
  // What a deletion pass would work on now, for the question before it.
  virtual app::PendingDeletion PendingDeletion() const = 0;
  // The age limit in days of the tool's scans (0: none), shown beside the statistic.
  virtual std::int32_t AgeLimitDays() const { return 0; }
  virtual void ShowProperties(std::size_t row) = 0;
  virtual void SelectRow(std::optional<std::size_t> /*row*/) {}
  virtual tools::ToolCloseResult CloseLogic(const std::vector<std::int32_t>& columnWidths) = 0;
  // The deletion has ended (the removal bar is full or the window is closing).
  virtual void DeletionEnded() {}
  // The tool's own controls follow the logic's state; the shared ones already did.
  virtual void RefreshOwn() {}
  // What the last deletion pass did, and its Undo (tools::PassReport).
  virtual const tools::PassReport& Report() const = 0;
  virtual bool Undo() = 0;

  // The parts; each tool window creates those it shows and places them in Column(), the
  // window's layout from top to bottom.
  void AddHeader();  // logo, caption, bevel
  // A row of buttons: `left` side by side, `right` at the far end.
  void AddButtonRow(std::initializer_list<QPushButton*> left, QPushButton* right);
  // A panel shown over the middle of the list (progress, information); `size` is its own.
  void AddOverlay(QFrame* panel, QSize size);
  QPushButton* Button(const char* name);
  // An action shown by `button`: its caption and whether it can be used.
  QAction* MakeAction(const char* name, QPushButton* button);
  // Start (or Update), Stop, Delete and Quit, as named here; null names are left out.
  void MakeActions(const char* startAction, const char* stopAction);
  QTableView* MakeList(ResultRowsModel* model);
  QLabel* MakeFolderLabel();
  QLabel* MakeStatistic(const char* name);
  // The report of a pass, side by side: the line of what it did, "Kept: N..." that opens the
  // list of the entries it kept, and Undo, which puts back what it moved to the Trash. Each
  // shows only when it applies; the tool places the box on its statistic's line.
  QWidget* MakePassReport();
  QProgressBar* MakeWorkingBar();
  QFrame* MakeDeletePanel();
  // The pass report (MakePassReport) on a line of its own, at the left.
  void AddPassReportLine();
  // The foot of a window whose search runs behind the working bar: the bar, and the removal
  // panel over the list.
  void AddWorkingBarAndDeletePanel();
  QFrame* Panel(const char* name);

  QVBoxLayout* Column() { return column_; }
  FormState& Placement() { return formState_; }
  tools::ToolContext& Context() { return context_; }
  const Design& Designed() const { return design_; }

  // The list style and the column widths: the stored ones, else `defaults`.
  void ApplyListStyle(const std::vector<int>& defaults);
  void ApplyLanguageTexts(const std::vector<lang::TextAssignment>& texts);
  void Refresh();
  void StartDeletion();
  bool DeletionRunning() const;

  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool CloseQuery(int result) override;
  // The first show: the logic's texts and the rest of its state.
  virtual void FirstShow() {}

  // tools::ResultListListener
  void BeginAppendRows(std::size_t first, std::size_t count) override;
  void EndAppendRows() override;
  void BeginResetRows() override;
  void EndResetRows() override;
  void StateChanged() override;
  void SearchFailed(const std::string& message) override;

  QAction* start_ = nullptr;
  QAction* stop_ = nullptr;
  QAction* delete_ = nullptr;
  QPushButton* startButton_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QPushButton* quit_ = nullptr;
  bool syncing_ = false;  // the window itself changes a check mark or the selection

 private:
  void DeleteSome();
  void StopDeleting();
  // The settings' Trash choice, read again.
  std::optional<std::string> ReadTrashState();
  void SyncSelection();
  void ShowFolder(const QString& folder);
  void PlaceOverlays();
  void PropertiesOfCurrent();
  void ShowKeptList();
  std::vector<std::int32_t> ColumnWidths() const;

  tools::ToolContext& context_;
  Design design_;
  FormState formState_;
  QVBoxLayout* column_ = nullptr;
  std::vector<QFrame*> overlays_;
  QTimer deleteTimer_;
  bool shownOnce_ = false;
  QString folder_;  // the folder label's whole text

  ResultRowsModel* model_ = nullptr;
  QTableView* list_ = nullptr;
  QLabel* dirFind_ = nullptr;
  QLabel* statistic_ = nullptr;
  QLabel* passLabel_ = nullptr;
  QPushButton* keptButton_ = nullptr;
  QPushButton* undoButton_ = nullptr;
  QLabel* passRules_ = nullptr;  // the age limit and the Trash, when on
  QPushButton* deleteStop_ = nullptr;
  bool toTrash_ = false;  // passes go to the Trash (the settings, as read at the last show)
  QProgressBar* working_ = nullptr;
  QFrame* deletePanel_ = nullptr;
  QProgressBar* deleteBar_ = nullptr;
};

}  // namespace ostrel::gui
