// The Space window: a folder tree sorted by size (with each entry's share of its folder as a
// bar), the rings of the selected folder, the largest files below it, and the commands on the
// selection. Its state is app::SpaceWindowLogic's.
#pragma once

#include <memory>

#include "app/space_window_logic.h"
#include "gui/ostrel_dialog.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ostrel::gui {

class UsageRingsWidget;

class SpaceWindow : public OstrelDialog {
  Q_OBJECT

 public:
  SpaceWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent);
  ~SpaceWindow() override;

  app::SpaceWindowLogic& Logic() { return *logic_; }
  UsageRingsWidget* Rings() const { return rings_; }
  QTreeWidget* Tree() const { return tree_; }
  QTreeWidget* Largest() const { return largest_; }
  // Asks before a permanent deletion; tests put an answer of their own.
  std::function<bool(const QString& question)> confirm;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Refresh();
  void RebuildTree();
  void FillChildren(QTreeWidgetItem* item);
  void UpdateItem(QTreeWidgetItem* item);
  QTreeWidgetItem* MakeItem(tools::UsageIndex entry);
  void SelectInTree(tools::UsageIndex entry);
  void DeleteSelection();

  tools::ToolContext& context_;
  std::unique_ptr<app::SpaceWindowLogic> logic_;
  QLabel* folders_ = nullptr;
  QLabel* status_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QTreeWidget* largest_ = nullptr;
  UsageRingsWidget* rings_ = nullptr;
  QRadioButton* onDisk_ = nullptr;
  QRadioButton* apparent_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* choose_ = nullptr;
  QPushButton* rescan_ = nullptr;
  QPushButton* open_ = nullptr;
  QPushButton* openFolder_ = nullptr;
  QPushButton* trash_ = nullptr;
  QPushButton* delete_ = nullptr;
  bool wasBusy_ = false;
  bool shown_ = false;
};

}  // namespace ostrel::gui
