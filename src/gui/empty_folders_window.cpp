#include "gui/empty_folders_window.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QElapsedTimer>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include "gui/glyphs.h"
#include "gui/text_binding.h"
#include "lang/catalogue.h"
#include "lang/design_texts.h"

namespace ostrel::gui {
namespace {

constexpr QSize kDesignSize(792, 567);
constexpr char kListName[] = "sListView_PP";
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

}  // namespace

// The folders found, one column, read straight from the logic's rows.
class EmptyFoldersModel : public QAbstractTableModel {
 public:
  explicit EmptyFoldersModel(const std::vector<tools::EmptyFolderRow>& rows) : rows_(rows) {}

  void SetTitle(const QString& title) {
    title_ = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
  }
  void BeginAppend(std::size_t first, std::size_t count) {
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + count) - 1);
  }
  void EndAppend() { endInsertRows(); }
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : 1;
  }
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
      return ToQString(rows_[static_cast<std::size_t>(index.row())].path);
    }
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  }
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override {
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole) return title_;
    return {};
  }

 private:
  const std::vector<tools::EmptyFolderRow>& rows_;
  QString title_;
};

EmptyFoldersWindow::EmptyFoldersWindow(tools::ToolContext& context, SkinManager* skins,
                                       QWidget* parent)
    : OstrelDialog(skins, parent),
      logic_(std::make_unique<tools::EmptyFolders>(context)),
      model_(std::make_unique<EmptyFoldersModel>(logic_->Rows())),
      formState_(*this, context.userStore, "PP"),
      layout_(kDesignSize) {
  setObjectName(QString::fromUtf8(lang::kFormEmptyFolders.data(),
                                  static_cast<qsizetype>(lang::kFormEmptyFolders.size())));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(kDesignSize);
  BuildControls();

  // Window creation: filters and drives are the logic's; here the list style.
  ApplyDesignTexts(this, lang::kFormEmptyFolders);
  model_->SetTitle(ToQString(
      std::string(lang::DesignTextOf(lang::kFormEmptyFolders, lang::Column(kListName, 0)))));
  if (logic_->View().plainList) list_->horizontalHeader()->hide();
  logic_->SetListener(this);
  if (!formState_.HasSaved()) CentreOnScreen();

  deleteTimer_.setInterval(0);
  connect(&deleteTimer_, &QTimer::timeout, this, &EmptyFoldersWindow::DeleteSome);
  Refresh();
}

EmptyFoldersWindow::~EmptyFoldersWindow() {
  deleteTimer_.stop();
  logic_->SetListener(nullptr);
  list_->setModel(nullptr);
}

QAction* EmptyFoldersWindow::MakeAction(const char* name, QPushButton* button) {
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

void EmptyFoldersWindow::BuildControls() {
  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("Image_Logo"));
  logo->setPixmap(GlyphIcon(Glyph::kEmptyFolders, 32).pixmap(32, 32));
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
  quit_ = Button(this, "sBitBtn_Quit");
  layout_.Add(startButton, {8, 54, 130, 33}, kAnchorTopLeft);
  layout_.Add(stopButton, {144, 54, 130, 33}, kAnchorTopLeft);
  layout_.Add(deleteButton, {280, 54, 130, 33}, kAnchorTopLeft);
  layout_.Add(quit_, {654, 54, 130, 33}, kAnchorTop | kAnchorRight);
  start_ = MakeAction("Action_Start", startButton);
  start_->setShortcut(Qt::Key_F5);
  stop_ = MakeAction("Action_Stop", stopButton);
  delete_ = MakeAction("Action_Delete", deleteButton);
  connect(start_, &QAction::triggered, this, [this] { logic_->Start(); });
  connect(stop_, &QAction::triggered, this, [this] { logic_->Stop(); });
  connect(delete_, &QAction::triggered, this, &EmptyFoldersWindow::DeleteTriggered);
  connect(quit_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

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
  // One column that fills the width.
  list_->horizontalHeader()->setStretchLastSection(true);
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
  layout_.Add(list_, {8, 94, 776, 398}, kAnchorAll);

  dirFind_ = new QLabel(this);
  dirFind_->setObjectName(QStringLiteral("sLabel_DirFind"));
  dirFind_->setTextFormat(Qt::PlainText);
  layout_.Add(dirFind_, {8, 498, 620, 18}, kAnchorLeft | kAnchorRight | kAnchorBottom);
  statistic_ = new QLabel(this);
  statistic_->setObjectName(QStringLiteral("sLabel_Statistic"));
  statistic_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  statistic_->setFont(DesignFont(8, true));
  layout_.Add(statistic_, {634, 498, 150, 18}, kAnchorRight | kAnchorBottom);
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
  deleteImage->setPixmap(GlyphIcon(Glyph::kEmptyFolders, 48).pixmap(48, 48));
  deleteImage->setGeometry(8, 6, 48, 48);
  deleteBar_ = new QProgressBar(deletePanel_);
  deleteBar_->setObjectName(QStringLiteral("sProgressBar_Delete"));
  deleteBar_->setGeometry(62, 36, 419, 17);
  layout_.Add(deletePanel_, {152, 263, 489, 60}, kAnchorCentre);
}

void EmptyFoldersWindow::showEvent(QShowEvent* event) {
  if (!shownOnce_) formState_.Restore();  // the form-state component comes first
  OstrelDialog::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  logic_->Show();
  ApplyLanguageTexts(logic_->View().texts);
  Refresh();
}

void EmptyFoldersWindow::ApplyLanguageTexts(const std::vector<lang::TextAssignment>& texts) {
  ApplyTexts(this, texts);
  for (const lang::TextAssignment& text : texts) {
    if (text.target == lang::Column(kListName, 0)) model_->SetTitle(ToQString(text.text));
  }
}

void EmptyFoldersWindow::resizeEvent(QResizeEvent* event) {
  OstrelDialog::resizeEvent(event);
  layout_.Apply(size());
}

void EmptyFoldersWindow::Refresh() {
  const tools::EmptyFoldersView& view = logic_->View();
  start_->setEnabled(view.startEnabled);
  stop_->setEnabled(view.stopEnabled);
  delete_->setEnabled(view.deleteEnabled);
  quit_->setEnabled(view.quitEnabled);
  list_->setVisible(view.listVisible);
  deletePanel_->setVisible(view.deletePanelVisible);
  if (view.deletePanelVisible) deletePanel_->raise();
  working_->setValue(view.workingBar);
  dirFind_->setText(ToQString(view.folderLabel));
  statistic_->setText(ToQString(view.statisticLabel));
  deleteBar_->setMaximum(static_cast<int>(std::max<std::size_t>(view.deleteProgressMax, 1)));
  deleteBar_->setValue(static_cast<int>(view.deleteProgressPosition));
}

void EmptyFoldersWindow::SyncSelection() {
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

void EmptyFoldersWindow::StateChanged() {
  Refresh();
  SyncSelection();
}

void EmptyFoldersWindow::BeginAppendRows(std::size_t first, std::size_t count) {
  model_->BeginAppend(first, count);
}
void EmptyFoldersWindow::EndAppendRows() {
  model_->EndAppend();
}
void EmptyFoldersWindow::BeginResetRows() {
  syncing_ = true;
  model_->BeginReset();
}
void EmptyFoldersWindow::EndResetRows() {
  model_->EndReset();
  syncing_ = false;
}

void EmptyFoldersWindow::SearchFailed(const std::string& message) {
  QMessageBox::critical(this, windowTitle(), ToQString(message));
}

void EmptyFoldersWindow::DeleteTriggered() {
  if (!logic_->BeginDelete()) return;
  repaint();
  deleteTimer_.start();
}

void EmptyFoldersWindow::DeleteSome() {
  // A slice of the deletion; then the window's events run (the bar moves, the window repaints).
  QElapsedTimer slice;
  slice.start();
  bool more = true;
  while (more && slice.elapsed() < kDeleteSliceMilliseconds) more = logic_->DeleteStep(64);
  if (!more) deleteTimer_.stop();
}

bool EmptyFoldersWindow::CloseQuery(int) {
  // The deletion runs to its end before the window may go.
  if (!logic_->CanClose()) return false;
  const tools::ToolCloseResult result = logic_->CloseQuery();
  if (!result.endProgram) {
    if (const std::optional<std::string> error = formState_.Save()) {
      QMessageBox::critical(this, windowTitle(), ToQString(*error));
    }
  }
  return true;
}

}  // namespace ostrel::gui
