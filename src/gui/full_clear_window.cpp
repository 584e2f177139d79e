/*
 * Builds the Full clear window on the shared tool window. The constructor creates the FullClear
 * logic and wraps its rows in a FileRowsModel whose check-box edits go to SetRowChecked. It then
 * builds the controls, fills the drive and category check-lists from the logic, and starts
 * listening. A user's tick in either check-list reaches the logic through itemChanged. RefreshOwn
 * copies the logic's marks back into the lists while syncing_ is set, so that copy is not sent
 * back to the logic as a user change.
 */
#include "gui/full_clear_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include "gui/file_rows_model.h"
#include "gui/qt_text.h"
#include "gui/text_binding.h"
#include "lang/catalogue.h"
#include "lang/design_texts.h"

namespace ostrel::gui {
namespace {

// One default width for each of the model's four columns (name, location, type, size), handed to
// ApplyListStyle.
const std::vector<int> kDefaultWidths = {130, 200, 150, 80};

QListWidget* CheckList(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QLatin1String(name));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

// Each item is appended to `list` in creation order, so an item's row equals its index in the
// logic's list, which the itemChanged handlers and RefreshOwn rely on.
QListWidgetItem* CheckItem(QListWidget* list, const QString& text, bool checked) {
  auto* item = new QListWidgetItem(text, list);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  return item;
}

}  // namespace

FullClearWindow::FullClearWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent)
    : ToolLogicWindow(
          context, skins, parent,
          {lang::kFormFullClear, "FC", QSize(792, 567), Glyph::kFullClear, "sListView_FC"},
          std::make_unique<tools::FullClear>(context)) {
  // The model must exist before BuildControls, because MakeList receives rowsModel_.get().
  rowsModel_ = std::make_unique<FileRowsModel>(
      logic_->Rows(),
      [this](std::size_t row, bool checked) { logic_->SetRowChecked(row, checked); });
  BuildControls();

  // Window creation: drives (all checked), category marks, list style, widths.
  for (const fsutil::CheckListItem& drive : logic_->Drives()) {
    CheckItem(drives_, ToQString(drive.text), drive.checked);
  }
  for (std::size_t i = 0; i < logic_->Categories().size(); ++i) {
    // Categories get no caption here; only their check marks come from the logic.
    CheckItem(categories_, QString(), logic_->Categories()[i]);
  }
  ApplyDesignTexts(this, lang::kFormFullClear);
  ApplyListStyle(kDefaultWidths);
  ListenToLogic();
  Refresh();
}

FullClearWindow::~FullClearWindow() = default;

void FullClearWindow::BuildControls() {
  AddHeader();
  MakeActions("Action_Start", "Action_Stop");
  AddButtonRow({startButton_, stopButton_, deleteButton_}, quit_);
  connect(start_, &QAction::triggered, this, [this] { logic_->Start(); });
  connect(stop_, &QAction::triggered, this, [this] { logic_->Stop(); });

  // The list beside the two check-lists; the folder and the statistic under them.
  auto* middle = new QGridLayout;
  middle->setSpacing(6);
  middle->addWidget(MakeList(rowsModel_.get()), 0, 0);
  auto* side = new QVBoxLayout;

  drives_ = CheckList(this, "sCheckListBox_Drives");
  connect(drives_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // setCheckState in RefreshOwn also fires itemChanged; without this guard the logic would be
    // handed back its own state.
    if (!syncing_)
      logic_->SetDriveChecked(static_cast<std::size_t>(drives_->row(item)),
                              item->checkState() == Qt::Checked);
  });
  drives_->setFixedHeight(140);
  side->addWidget(drives_);
  categories_ = CheckList(this, "sCheckListBox_Ext");
  connect(categories_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!syncing_)
      logic_->SetCategoryChecked(static_cast<std::size_t>(categories_->row(item)),
                                 item->checkState() == Qt::Checked);
  });
  side->addWidget(categories_, 1);
  setDefault_ = Button("sBitBtn_SetDefaultExt");
  setDefault_->setMinimumHeight(40);
  connect(setDefault_, &QPushButton::clicked, this, [this] { logic_->SetRecommendedCategories(); });
  side->addWidget(setDefault_);
  // The side column is as wide as the recommended-settings button needs, at least 240.
  for (QListWidget* list : {drives_, categories_}) {
    list->setMinimumWidth(240);
    // Ignoring the lists' width hints lets the 240 minimum and the button set the column width, so
    // long drive or category texts do not widen it.
    list->setSizePolicy(QSizePolicy::Ignored, list->sizePolicy().verticalPolicy());
  }
  middle->addLayout(side, 0, 1);
  middle->addWidget(MakeFolderLabel(), 1, 0);
  QLabel* statistic = MakeStatistic("sLabel_Statistic");
  statistic->setMinimumWidth(240);
  middle->addWidget(statistic, 1, 1);
  // Spare width and height go to the result list in cell (0, 0).
  middle->setColumnStretch(0, 1);
  middle->setRowStretch(0, 1);
  Column()->addLayout(middle, 1);
  // A pass's report, under the folder label and the statistic.
  AddPassReportLine();
  AddWorkingBarAndDeletePanel();
}

void FullClearWindow::RefreshOwn() {
  const tools::FullClearView& view = logic_->View();
  drives_->setEnabled(view.drivesEnabled);
  categories_->setEnabled(view.categoriesEnabled);
  setDefault_->setEnabled(view.setDefaultEnabled);
  syncing_ = true;
  const settings::FullClearCategories& marks = logic_->Categories();
  // Each loop is bounded by both counts, so if the list and the logic differ in length, only the
  // shared entries are synced and the rest stay as they are.
  for (int i = 0; i < categories_->count() && static_cast<std::size_t>(i) < marks.size(); ++i) {
    const Qt::CheckState state = marks[i] ? Qt::Checked : Qt::Unchecked;
    // Writing only changed states keeps itemChanged from firing for items that already match.
    if (categories_->item(i)->checkState() != state) categories_->item(i)->setCheckState(state);
  }
  const fsutil::CheckList& drives = logic_->Drives();
  for (int i = 0; i < drives_->count() && static_cast<std::size_t>(i) < drives.size(); ++i) {
    const Qt::CheckState state = drives[i].checked ? Qt::Checked : Qt::Unchecked;
    if (drives_->item(i)->checkState() != state) drives_->item(i)->setCheckState(state);
  }
  syncing_ = false;
}

}  // namespace ostrel::gui
