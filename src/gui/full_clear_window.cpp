#include "gui/full_clear_window.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <cstdlib>

#include "gui/file_rows_model.h"
#include "gui/glyphs.h"
#include "gui/text_binding.h"
#include "lang/catalogue.h"
#include "lang/design_texts.h"

namespace ostrel::gui {
namespace {

constexpr QSize kDesignSize(792, 567);
constexpr int kDefaultWidths[FileRowsModel::kColumnCount] = {130, 200, 150, 80};
constexpr char kListName[] = "sListView_FC";
constexpr int kDeleteSliceMilliseconds = 25;

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* Button(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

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
    : OstrelDialog(skins, parent),
      context_(context),
      logic_(std::make_unique<tools::FullClear>(context)),
      formState_(*this, context.userStore, "FC"),
      layout_(kDesignSize) {
  setObjectName(QString::fromUtf8(lang::kFormFullClear.data(),
                                  static_cast<qsizetype>(lang::kFormFullClear.size())));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(kDesignSize);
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
  if (logic_->View().plainList) {
    list_->horizontalHeader()->hide();
    for (int column = 1; column < FileRowsModel::kColumnCount; ++column) {
      list_->setColumnHidden(column, true);
    }
    list_->horizontalHeader()->setStretchLastSection(true);
  }
  const std::vector<std::int32_t>& widths = logic_->View().columnWidths;
  for (int column = 0; column < FileRowsModel::kColumnCount; ++column) {
    list_->setColumnWidth(column, static_cast<std::size_t>(column) < widths.size()
                                      ? widths[column]
                                      : kDefaultWidths[column]);
  }
  logic_->SetListener(this);
  if (!formState_.HasSaved()) CentreOnScreen();

  deleteTimer_.setInterval(0);
  connect(&deleteTimer_, &QTimer::timeout, this, &FullClearWindow::DeleteSome);
  Refresh();
}

FullClearWindow::~FullClearWindow() {
  deleteTimer_.stop();
  logic_->SetListener(nullptr);
  list_->setModel(nullptr);
}

QAction* FullClearWindow::MakeAction(const char* name, QPushButton* button) {
  auto* action = new QAction(this);
  action->setObjectName(QLatin1String(name));
  addAction(action);
  // The button shows the action: its caption and whether it can be used.
  connect(action, &QAction::changed, button, [action, button] {
    button->setText(action->text());
    button->setEnabled(action->isEnabled());
  });
  connect(button, &QPushButton::clicked, action, &QAction::trigger);
  return action;
}

void FullClearWindow::BuildControls() {
  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("Image_Logo"));
  logo->setPixmap(GlyphIcon(Glyph::kFullClear, 32).pixmap(32, 32));
  layout_.Add(logo, {8, 8, 32, 32}, kAnchorTopLeft);
  auto* info = new QLabel(this);
  info->setObjectName(QStringLiteral("sLabelFX_Info"));
  info->setFont(DesignFont(10, true));
  layout_.Add(info, {56, 8, 728, 32}, kAnchorLeft | kAnchorTop | kAnchorRight);
  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("sBevel1"));
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  layout_.Add(bevel, {8, 46, 776, 2}, kAnchorLeft | kAnchorTop | kAnchorRight);

  QPushButton* startButton = Button(this, "sBitBtn_Start");
  QPushButton* stopButton = Button(this, "sBitBtn_Stop");
  QPushButton* deleteButton = Button(this, "sBitBtn_Delete");
  QPushButton* quitButton = Button(this, "sBitBtn_Quit");
  layout_.Add(startButton, {8, 54, 130, 33}, kAnchorTopLeft);
  layout_.Add(stopButton, {144, 54, 130, 33}, kAnchorTopLeft);
  layout_.Add(deleteButton, {280, 54, 130, 33}, kAnchorTopLeft);
  layout_.Add(quitButton, {654, 54, 130, 33}, kAnchorTop | kAnchorRight);
  start_ = MakeAction("Action_Start", startButton);
  start_->setShortcut(Qt::Key_F5);
  stop_ = MakeAction("Action_Stop", stopButton);
  delete_ = MakeAction("Action_Delete", deleteButton);
  connect(start_, &QAction::triggered, this, [this] { logic_->Start(); });
  connect(stop_, &QAction::triggered, this, [this] { logic_->Stop(); });
  connect(delete_, &QAction::triggered, this, &FullClearWindow::DeleteTriggered);
  connect(quitButton, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

  list_ = new QTableView(this);
  list_->setObjectName(QLatin1String(kListName));
  list_->setModel(model_.get());
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setShowGrid(false);
  list_->setWordWrap(false);
  list_->setSortingEnabled(false);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
  list_->horizontalHeader()->setSectionsClickable(false);
  list_->horizontalHeader()->setHighlightSections(false);
  list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  connect(list_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) logic_->ShowProperties(static_cast<std::size_t>(index.row()));
  });
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (syncing_) return;
            logic_->SelectRow(current.isValid() ? std::optional<std::size_t>(
                                                      static_cast<std::size_t>(current.row()))
                                                : std::nullopt);
          });
  layout_.Add(list_, {8, 94, 530, 398}, kAnchorAll);

  drives_ = CheckList(this, "sCheckListBox_Drives");
  connect(drives_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!syncing_)
      logic_->SetDriveChecked(static_cast<std::size_t>(drives_->row(item)),
                              item->checkState() == Qt::Checked);
  });
  layout_.Add(drives_, {544, 94, 240, 140}, kAnchorTop | kAnchorRight);
  categories_ = CheckList(this, "sCheckListBox_Ext");
  connect(categories_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!syncing_)
      logic_->SetCategoryChecked(static_cast<std::size_t>(categories_->row(item)),
                                 item->checkState() == Qt::Checked);
  });
  layout_.Add(categories_, {544, 240, 240, 208}, kAnchorTop | kAnchorRight | kAnchorBottom);
  setDefault_ = Button(this, "sBitBtn_SetDefaultExt");
  connect(setDefault_, &QPushButton::clicked, this, [this] { logic_->SetRecommendedCategories(); });
  layout_.Add(setDefault_, {544, 452, 240, 40}, kAnchorRight | kAnchorBottom);

  dirFind_ = new QLabel(this);
  dirFind_->setObjectName(QStringLiteral("sLabel_DirFind"));
  dirFind_->setTextFormat(Qt::PlainText);
  layout_.Add(dirFind_, {8, 498, 530, 18}, kAnchorLeft | kAnchorRight | kAnchorBottom);
  statistic_ = new QLabel(this);
  statistic_->setObjectName(QStringLiteral("sLabel_Statistic"));
  statistic_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  statistic_->setFont(DesignFont(8, true));
  layout_.Add(statistic_, {544, 498, 240, 18}, kAnchorRight | kAnchorBottom);
  working_ = new QProgressBar(this);
  working_->setObjectName(QStringLiteral("sProgressBar_Working"));
  working_->setRange(0, 100);
  working_->setTextVisible(false);
  layout_.Add(working_, {8, 524, 776, 20}, kAnchorLeft | kAnchorRight | kAnchorBottom);

  deletePanel_ = new QFrame(this);
  deletePanel_->setObjectName(QStringLiteral("sPanel_Delete"));
  deletePanel_->setFrameShape(QFrame::StyledPanel);
  deletePanel_->setFrameShadow(QFrame::Raised);
  deletePanel_->setAutoFillBackground(true);
  deletePanel_->hide();
  auto* deleteTitle = new QLabel(deletePanel_);
  deleteTitle->setObjectName(QStringLiteral("sLabelFX_Delete"));
  deleteTitle->setAlignment(Qt::AlignCenter);
  deleteTitle->setFont(DesignFont(10, true));
  deleteTitle->setGeometry(62, 6, 419, 26);
  auto* deleteImage = new QLabel(deletePanel_);
  deleteImage->setObjectName(QStringLiteral("Image_Delete"));
  deleteImage->setPixmap(GlyphIcon(Glyph::kFullClear, 48).pixmap(48, 48));
  deleteImage->setGeometry(8, 6, 48, 48);
  deleteBar_ = new QProgressBar(deletePanel_);
  deleteBar_->setObjectName(QStringLiteral("sProgressBar_Delete"));
  deleteBar_->setGeometry(62, 36, 419, 17);
  layout_.Add(deletePanel_, {29, 263, 489, 60}, kAnchorCentre);
}

void FullClearWindow::showEvent(QShowEvent* event) {
  if (!shownOnce_) formState_.Restore();  // the form-state component comes first
  OstrelDialog::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  logic_->Show();
  ApplyLanguageTexts(logic_->View().texts);
  Refresh();
}

void FullClearWindow::ApplyLanguageTexts(const std::vector<lang::TextAssignment>& texts) {
  syncing_ = true;  // replacing an item's text keeps its check mark
  ApplyTexts(this, texts);
  syncing_ = false;
  FitCaption(setDefault_);
  for (const lang::TextAssignment& text : texts) {
    if (text.target.part == lang::ControlPart::kColumn && text.target.control == kListName) {
      model_->SetColumnTitle(text.target.index, ToQString(text.text));
    }
  }
}

void FullClearWindow::resizeEvent(QResizeEvent* event) {
  OstrelDialog::resizeEvent(event);
  layout_.Apply(size());
  ShowFolder(folder_);
}

void FullClearWindow::ShowFolder(const QString& folder) {
  // A deep path is shortened in its middle, so both its drive and its last folders show.
  folder_ = folder;
  dirFind_->setText(dirFind_->fontMetrics().elidedText(folder, Qt::ElideMiddle, dirFind_->width()));
}

void FullClearWindow::Refresh() {
  const tools::FullClearView& view = logic_->View();
  start_->setEnabled(view.startEnabled);
  stop_->setEnabled(view.stopEnabled);
  delete_->setEnabled(view.deleteEnabled);
  drives_->setEnabled(view.drivesEnabled);
  categories_->setEnabled(view.categoriesEnabled);
  setDefault_->setEnabled(view.setDefaultEnabled);
  list_->setVisible(view.listVisible);
  deletePanel_->setVisible(view.deletePanelVisible);
  if (view.deletePanelVisible) deletePanel_->raise();
  working_->setValue(view.workingBar);
  ShowFolder(ToQString(view.folderLabel));
  statistic_->setText(ToQString(view.statisticLabel));
  deleteBar_->setMaximum(static_cast<int>(std::max<std::size_t>(view.deleteProgressMax, 1)));
  deleteBar_->setValue(static_cast<int>(view.deleteProgressPosition));
  SyncCheckLists();
}

void FullClearWindow::SyncCheckLists() {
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

void FullClearWindow::SyncSelection() {
  const std::optional<std::size_t> selected = logic_->View().selectedRow;
  const QModelIndex current = list_->currentIndex();
  if (!selected) return;
  if (current.isValid() && static_cast<std::size_t>(current.row()) == *selected) return;
  syncing_ = true;
  const QModelIndex index = model_->index(static_cast<int>(*selected), 0);
  list_->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list_->scrollTo(index, QAbstractItemView::PositionAtBottom);
  syncing_ = false;
}

void FullClearWindow::StateChanged() {
  Refresh();
  SyncSelection();
}

void FullClearWindow::BeginAppendRows(std::size_t first, std::size_t count) {
  model_->BeginAppend(first, count);
}
void FullClearWindow::EndAppendRows() {
  model_->EndAppend();
}
void FullClearWindow::BeginResetRows() {
  syncing_ = true;
  model_->BeginReset();
}
void FullClearWindow::EndResetRows() {
  model_->EndReset();
  syncing_ = false;
}

void FullClearWindow::SearchFailed(const std::string& message) {
  QMessageBox::critical(this, windowTitle(), ToQString(message));
}

void FullClearWindow::DeleteTriggered() {
  if (!logic_->BeginDelete()) return;
  repaint();
  deleteTimer_.start();
}

void FullClearWindow::DeleteSome() {
  // A slice of the deletion; then the window's events run (the bar moves, the window repaints).
  QElapsedTimer slice;
  slice.start();
  bool more = true;
  while (more && slice.elapsed() < kDeleteSliceMilliseconds) more = logic_->DeleteStep(64);
  if (!more) deleteTimer_.stop();
}

std::vector<std::int32_t> FullClearWindow::ColumnWidths() const {
  std::vector<std::int32_t> widths;
  const std::vector<std::int32_t>& stored = logic_->View().columnWidths;
  for (int column = 0; column < FileRowsModel::kColumnCount; ++column) {
    const bool keepStored =
        list_->isColumnHidden(column) && static_cast<std::size_t>(column) < stored.size();
    widths.push_back(keepStored ? stored[column] : list_->columnWidth(column));
  }
  return widths;
}

bool FullClearWindow::CloseQuery(int) {
  deleteTimer_.stop();
  const tools::ToolCloseResult result = logic_->CloseQuery(ColumnWidths());
  if (!result.error.empty()) QMessageBox::critical(this, windowTitle(), ToQString(result.error));
  if (!result.endProgram) {
    if (const std::optional<std::string> error = formState_.Save()) {
      QMessageBox::critical(this, windowTitle(), ToQString(*error));
    }
  }
  return true;
}

}  // namespace ostrel::gui
