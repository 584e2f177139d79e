/*
 * Builds the empty-folders window on ToolLogicWindow. EmptyFoldersModel reads the logic's rows by
 * reference. BuildControls lays out the header, the buttons, the list, a status line and the
 * delete panel, and connects the Start and Stop actions to the logic. The constructor then applies
 * the design texts, titles the single column, hides the header for a plain list, and listens to
 * the logic before the first refresh.
 */
#include "gui/empty_folders_window.h"

#include <QAction>
#include <QBoxLayout>

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include "gui/qt_text.h"
#include "gui/result_rows_model.h"
#include "gui/text_binding.h"
#include "lang/catalogue.h"
#include "lang/design_texts.h"

namespace ostrel::gui {
namespace {

constexpr char kListName[] = "sListView_PP";

}  // namespace

// The folders found, one column, read straight from the logic's rows.
class EmptyFoldersModel : public ResultRowsModel {
 public:
  // `rows_` refers to the logic's vector, so the model must not outlive the logic; every call
  // reads the vector as it is now.
  explicit EmptyFoldersModel(const std::vector<tools::EmptyFolderRow>& rows)
      : ResultRowsModel(1), rows_(rows) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
    // An invalid index, or a row past the vector's end, gives no data.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) return {};
    // The tooltip repeats the full path, so it can be read even when the column cuts it off.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
      return ToQString(rows_[static_cast<std::size_t>(index.row())].path);
    }
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  }

 private:
  const std::vector<tools::EmptyFolderRow>& rows_;
};

EmptyFoldersWindow::EmptyFoldersWindow(tools::ToolContext& context, SkinManager* skins,
                                       QWidget* parent)
    : ToolLogicWindow(
          context, skins, parent,
          {lang::kFormEmptyFolders, "PP", QSize(792, 567), Glyph::kEmptyFolders, kListName},
          std::make_unique<tools::EmptyFolders>(context)) {
  // The model must exist before BuildControls, because MakeList is given it.
  rowsModel_ = std::make_unique<EmptyFoldersModel>(logic_->Rows());
  BuildControls();

  // Window creation: filters and drives are the logic's; here the list style.
  ApplyDesignTexts(this, lang::kFormEmptyFolders);
  // The single column's title is the design text stored for column 0 of the list.
  rowsModel_->SetColumnTitle(
      0, ToQString(lang::DesignTextOf(lang::kFormEmptyFolders, lang::Column(kListName, 0))));
  if (logic_->View().plainList) List()->horizontalHeader()->hide();
  // Refresh then shows the state the logic is in now.
  ListenToLogic();
  Refresh();
}

EmptyFoldersWindow::~EmptyFoldersWindow() = default;

void EmptyFoldersWindow::BuildControls() {
  AddHeader();
  MakeActions("Action_Start", "Action_Stop");
  AddButtonRow({startButton_, stopButton_, deleteButton_}, quit_);
  connect(start_, &QAction::triggered, this, [this] { logic_->Start(); });
  connect(stop_, &QAction::triggered, this, [this] { logic_->Stop(); });

  QTableView* list = MakeList(rowsModel_.get());
  list->horizontalHeader()->setStretchLastSection(true);  // one column that fills the width
  Column()->addWidget(list, 1);
  auto* status = new QHBoxLayout;
  status->addWidget(MakeFolderLabel(), 1);
  status->addWidget(MakePassReport());
  QLabel* statistic = MakeStatistic("sLabel_Statistic");
  // At least 150 px, so the statistic keeps its room beside the stretching folder label.
  statistic->setMinimumWidth(150);
  status->addWidget(statistic);
  Column()->addLayout(status);
  AddWorkingBarAndDeletePanel();
}

}  // namespace ostrel::gui
