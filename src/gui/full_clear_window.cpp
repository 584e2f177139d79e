// The logic first: Qt's keyword macros ("emit") must not reach the search engine's headers.
#include "tools/full_clear.h"

#include "gui/full_clear_window.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <cstdlib>

#include "gui/file_rows_model.h"
#include "gui/qt_text.h"
#include "gui/text_binding.h"
#include "lang/catalogue.h"
#include "lang/design_texts.h"

namespace ostrel::gui {
namespace {

const std::vector<int> kDefaultWidths = {130, 200, 150, 80};

QListWidget* CheckList(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QLatin1String(name));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

// A caption too wide for its button is broken into two lines at the blank nearest its middle.
void FitCaption(QPushButton* button) {
  QString text = button->text();
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  const int room = button->width() - 16;
  if (button->fontMetrics().horizontalAdvance(text) > room) {
    int best = -1;
    for (int i = 0; i < text.size(); ++i) {
      if (text[i] == QLatin1Char(' ') &&
          (best < 0 || std::abs(i - text.size() / 2) < std::abs(best - text.size() / 2))) {
        best = i;
      }
    }
    if (best >= 0) text[best] = QLatin1Char('\n');
  }
  button->setText(text);
}

QListWidgetItem* CheckItem(QListWidget* list, const QString& text, bool checked) {
  auto* item = new QListWidgetItem(text, list);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  return item;
}

}  // namespace

FullClearWindow::FullClearWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent)
    : ResultListWindow(
          context, skins, parent,
          {lang::kFormFullClear, "FC", QSize(792, 567), Glyph::kFullClear, "sListView_FC"}),
      logic_(std::make_unique<tools::FullClear>(context)) {
  model_ = std::make_unique<FileRowsModel>(logic_->Rows(), [this](std::size_t row, bool checked) {
    logic_->SetRowChecked(row, checked);
  });
  BuildControls();

  // Window creation: drives (all checked), category marks, list style, widths.
  for (const fsutil::CheckListItem& drive : logic_->Drives()) {
    CheckItem(drives_, ToQString(drive.text), drive.checked);
  }
  for (std::size_t i = 0; i < logic_->Categories().size(); ++i) {
    CheckItem(categories_, QString(), logic_->Categories()[i]);
  }
  ApplyDesignTexts(this, lang::kFormFullClear);
  FitCaption(setDefault_);
  ApplyListStyle(kDefaultWidths);
  logic_->SetListener(this);
  if (!Placement().HasSaved()) CentreOnScreen();
  Refresh();
}

FullClearWindow::~FullClearWindow() {
  logic_->SetListener(nullptr);
  List()->setModel(nullptr);
}

const tools::ResultListView& FullClearWindow::ListView() const {
  return logic_->View();
}
bool FullClearWindow::BeginDelete() {
  return logic_->BeginDelete();
}
bool FullClearWindow::DeleteStep() {
  return logic_->DeleteStep();
}
void FullClearWindow::ShowProperties(std::size_t row) {
  logic_->ShowProperties(row);
}
void FullClearWindow::SelectRow(std::optional<std::size_t> row) {
  logic_->SelectRow(row);
}
tools::ToolCloseResult FullClearWindow::CloseLogic(const std::vector<std::int32_t>& widths) {
  return logic_->CloseQuery(widths);
}

void FullClearWindow::BuildControls() {
  AnchoredLayout& layout = Layout();
  AddHeader();
  MakeActions("Action_Start", "Action_Stop");
  layout.Add(startButton_, {8, 54, 130, 33}, kAnchorTopLeft);
  layout.Add(stopButton_, {144, 54, 130, 33}, kAnchorTopLeft);
  layout.Add(deleteButton_, {280, 54, 130, 33}, kAnchorTopLeft);
  layout.Add(quit_, {654, 54, 130, 33}, kAnchorTop | kAnchorRight);
  connect(start_, &QAction::triggered, this, [this] { logic_->Start(); });
  connect(stop_, &QAction::triggered, this, [this] { logic_->Stop(); });

  layout.Add(MakeList(model_.get()), {8, 94, 530, 398}, kAnchorAll);

  drives_ = CheckList(this, "sCheckListBox_Drives");
  connect(drives_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!syncing_)
      logic_->SetDriveChecked(static_cast<std::size_t>(drives_->row(item)),
                              item->checkState() == Qt::Checked);
  });
  layout.Add(drives_, {544, 94, 240, 140}, kAnchorTop | kAnchorRight);
  categories_ = CheckList(this, "sCheckListBox_Ext");
  connect(categories_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!syncing_)
      logic_->SetCategoryChecked(static_cast<std::size_t>(categories_->row(item)),
                                 item->checkState() == Qt::Checked);
  });
  layout.Add(categories_, {544, 240, 240, 208}, kAnchorTop | kAnchorRight | kAnchorBottom);
  setDefault_ = Button("sBitBtn_SetDefaultExt");
  connect(setDefault_, &QPushButton::clicked, this, [this] { logic_->SetRecommendedCategories(); });
  layout.Add(setDefault_, {544, 452, 240, 40}, kAnchorRight | kAnchorBottom);

  layout.Add(MakeFolderLabel(), {8, 498, 530, 18}, kAnchorLeft | kAnchorRight | kAnchorBottom);
  layout.Add(MakeStatistic("sLabel_Statistic"), {544, 498, 240, 18}, kAnchorRight | kAnchorBottom);
  layout.Add(MakeWorkingBar(), {8, 524, 776, 20}, kAnchorLeft | kAnchorRight | kAnchorBottom);
  layout.Add(MakeDeletePanel(), {29, 263, 489, 60}, kAnchorCentre);
}

void FullClearWindow::FirstShow() {
  logic_->Show();
  ApplyLanguageTexts(logic_->View().texts);
  FitCaption(setDefault_);
  Refresh();
}

void FullClearWindow::RefreshOwn() {
  const tools::FullClearView& view = logic_->View();
  drives_->setEnabled(view.drivesEnabled);
  categories_->setEnabled(view.categoriesEnabled);
  setDefault_->setEnabled(view.setDefaultEnabled);
  syncing_ = true;
  const settings::FullClearCategories& marks = logic_->Categories();
  for (int i = 0; i < categories_->count() && static_cast<std::size_t>(i) < marks.size(); ++i) {
    const Qt::CheckState state = marks[i] ? Qt::Checked : Qt::Unchecked;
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
