#include "gui/invalid_shortcuts_window.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHeaderView>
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
constexpr int kColumnCount = 3;
constexpr int kDefaultWidths[kColumnCount] = {200, 270, 284};
constexpr char kListName[] = "sListView_EL";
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

// The invalid shortcuts: caption (with its check box), folder, target, read straight from the
// logic's rows.
class ShortcutRowsModel : public QAbstractTableModel {
 public:
  explicit ShortcutRowsModel(tools::InvalidShortcuts& logic)
      : logic_(logic), titles_(kColumnCount) {}

  void SetTitle(int column, const QString& title) {
    if (column < 0 || column >= kColumnCount) return;
    titles_[column] = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
  }
  void BeginAppend(std::size_t first, std::size_t count) {
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(first + count) - 1);
  }
  void EndAppend() { endInsertRows(); }
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(logic_.Rows().size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : kColumnCount;
  }
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
    const tools::ShortcutRows& rows = logic_.Rows();
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows.size()) return {};
    const tools::ShortcutRow& row = rows[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
      switch (index.column()) {
        case 0:
          return ToQString(row.caption);
        case 1:
          return ToQString(row.folder);
        case 2:
          return ToQString(row.target);
      }
    }
    if (role == Qt::CheckStateRole && index.column() == 0) {
      return row.checked ? Qt::Checked : Qt::Unchecked;
    }
    return {};
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0) return false;
    logic_.SetRowChecked(static_cast<std::size_t>(index.row()),
                         value.value<Qt::CheckState>() == Qt::Checked);
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (index.column() == 0) flags |= Qt::ItemIsUserCheckable;
    return flags;
  }
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < kColumnCount) {
      return titles_[section];
    }
    return {};
  }

 private:
  tools::InvalidShortcuts& logic_;
  QStringList titles_;
};

InvalidShortcutsWindow::InvalidShortcutsWindow(tools::ToolContext& context,
                                               platform::ShortcutTargets& shortcuts,
                                               SkinManager* skins, QWidget* parent)
    : OstrelDialog(skins, parent),
      logic_(std::make_unique<tools::InvalidShortcuts>(context, shortcuts)),
      model_(std::make_unique<ShortcutRowsModel>(*logic_)),
      formState_(*this, context.userStore, "EL"),
      layout_(kDesignSize) {
  setObjectName(QString::fromUtf8(lang::kFormInvalidShortcuts.data(),
                                  static_cast<qsizetype>(lang::kFormInvalidShortcuts.size())));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(kDesignSize);
  BuildControls();

  // Window creation: the location is the logic's; here the list style, the hidden information
  // panel, the column widths and the start timer.
  ApplyDesignTexts(this, lang::kFormInvalidShortcuts);
  for (int column = 0; column < kColumnCount; ++column) {
    model_->SetTitle(column, ToQString(std::string(lang::DesignTextOf(
                                 lang::kFormInvalidShortcuts, lang::Column(kListName, column)))));
  }
  if (logic_->View().plainList) {
    list_->horizontalHeader()->hide();
    list_->setColumnHidden(1, true);
    list_->setColumnHidden(2, true);
    list_->horizontalHeader()->setStretchLastSection(true);
  }
  const std::vector<std::int32_t>& widths = logic_->View().columnWidths;
  for (int column = 0; column < kColumnCount; ++column) {
    list_->setColumnWidth(column, static_cast<std::size_t>(column) < widths.size()
                                      ? widths[column]
                                      : kDefaultWidths[column]);
  }
  logic_->SetListener(this);
  if (!formState_.HasSaved()) CentreOnScreen();

  startTimer_.setObjectName(QStringLiteral("Timer_FR"));
  startTimer_.setSingleShot(true);
  startTimer_.setInterval(1);
  connect(&startTimer_, &QTimer::timeout, this, [this] {
    RunSearch([this](const std::function<void()>& events) { logic_->TimerFired(events); });
  });
  deleteTimer_.setInterval(0);
  connect(&deleteTimer_, &QTimer::timeout, this, &InvalidShortcutsWindow::DeleteSome);
  Refresh();
}

InvalidShortcutsWindow::~InvalidShortcutsWindow() {
  startTimer_.stop();
  deleteTimer_.stop();
  logic_->SetListener(nullptr);
  list_->setModel(nullptr);
}

QAction* InvalidShortcutsWindow::MakeAction(const char* name, QPushButton* button) {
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

void InvalidShortcutsWindow::BuildControls() {
  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("Image_Logo"));
  logo->setPixmap(GlyphIcon(Glyph::kInvalidShortcuts, 32).pixmap(32, 32));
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
  QPushButton* deleteButton = Button(this, "sBitBtn_Delete");
  quit_ = Button(this, "sBitBtn_Quit");
  layout_.Add(startButton, {8, 54, 160, 33}, kAnchorTopLeft);
  layout_.Add(deleteButton, {174, 54, 130, 33}, kAnchorTopLeft);
  layout_.Add(quit_, {654, 54, 130, 33}, kAnchorTop | kAnchorRight);
  update_ = MakeAction("Action_Update", startButton);
  update_->setShortcut(Qt::Key_F5);
  delete_ = MakeAction("Action_Delete", deleteButton);
  connect(update_, &QAction::triggered, this, [this] {
    RunSearch([this](const std::function<void()>& events) { logic_->Update(events); });
  });
  connect(delete_, &QAction::triggered, this, &InvalidShortcutsWindow::DeleteTriggered);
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
  list_->horizontalHeader()->setSectionsClickable(false);
  list_->horizontalHeader()->setHighlightSections(false);
  list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  connect(list_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) logic_->ShowProperties(static_cast<std::size_t>(index.row()));
  });
  layout_.Add(list_, {8, 94, 776, 422}, kAnchorAll);

  infoPanel_ = new QFrame(this);
  infoPanel_->setObjectName(QStringLiteral("sPanel_Info"));
  infoPanel_->setFrameShape(QFrame::StyledPanel);
  infoPanel_->setFrameShadow(QFrame::Raised);
  infoPanel_->setAutoFillBackground(true);
  infoPanel_->hide();
  auto* infoImage = new QLabel(infoPanel_);
  infoImage->setObjectName(QStringLiteral("Image_Info"));
  infoImage->setPixmap(GlyphIcon(Glyph::kInvalidShortcuts, 48).pixmap(48, 48));
  infoImage->setGeometry(8, 6, 48, 48);
  info_ = new QLabel(infoPanel_);
  info_->setObjectName(QStringLiteral("sLabel_Info"));
  info_->setAlignment(Qt::AlignCenter);
  info_->setWordWrap(true);
  info_->setFont(DesignFont(10, true));
  info_->setGeometry(62, 6, 419, 48);
  layout_.Add(infoPanel_, {152, 263, 489, 60}, kAnchorCentre);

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
  deleteImage->setPixmap(GlyphIcon(Glyph::kInvalidShortcuts, 48).pixmap(48, 48));
  deleteImage->setGeometry(8, 6, 48, 48);
  deleteBar_ = new QProgressBar(deletePanel_);
  deleteBar_->setObjectName(QStringLiteral("sProgressBar_Delete"));
  deleteBar_->setGeometry(62, 36, 419, 17);
  layout_.Add(deletePanel_, {152, 263, 489, 60}, kAnchorCentre);
}

void InvalidShortcutsWindow::showEvent(QShowEvent* event) {
  if (!shownOnce_) formState_.Restore();  // the form-state component comes first
  OstrelDialog::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  logic_->Show();
  ApplyLanguageTexts(logic_->View().texts);
  Refresh();
  // The first search starts once the window is on screen.
  if (logic_->View().timerEnabled) startTimer_.start();
}

void InvalidShortcutsWindow::ApplyLanguageTexts(const std::vector<lang::TextAssignment>& texts) {
  ApplyTexts(this, texts);
  for (const lang::TextAssignment& text : texts) {
    if (text.target.part == lang::ControlPart::kColumn && text.target.control == kListName) {
      model_->SetTitle(text.target.index, ToQString(text.text));
    }
  }
}

void InvalidShortcutsWindow::resizeEvent(QResizeEvent* event) {
  OstrelDialog::resizeEvent(event);
  layout_.Apply(size());
}

void InvalidShortcutsWindow::Refresh() {
  const tools::InvalidShortcutsView& view = logic_->View();
  update_->setEnabled(view.updateEnabled);
  delete_->setEnabled(view.deleteEnabled);
  quit_->setEnabled(view.quitEnabled);
  list_->setVisible(view.listVisible);
  info_->setText(ToQString(view.infoText));
  infoPanel_->setVisible(view.infoVisible);
  if (view.infoVisible) infoPanel_->raise();
  deletePanel_->setVisible(view.deletePanelVisible);
  if (view.deletePanelVisible) deletePanel_->raise();
  working_->setValue(view.workingBar);
  deleteBar_->setMaximum(static_cast<int>(std::max<std::size_t>(view.deleteProgressMax, 1)));
  deleteBar_->setValue(static_cast<int>(view.deleteProgressPosition));
}

void InvalidShortcutsWindow::StateChanged() {
  Refresh();
}

void InvalidShortcutsWindow::BeginAppendRows(std::size_t first, std::size_t count) {
  model_->BeginAppend(first, count);
}
void InvalidShortcutsWindow::EndAppendRows() {
  model_->EndAppend();
}
void InvalidShortcutsWindow::BeginResetRows() {
  model_->BeginReset();
}
void InvalidShortcutsWindow::EndResetRows() {
  model_->EndReset();
}

void InvalidShortcutsWindow::RunSearch(
    const std::function<void(const std::function<void()>&)>& search) {
  if (logic_->Busy()) return;
  search([] { QCoreApplication::processEvents(); });
  Refresh();
  if (closePending_) {
    closePending_ = false;
    done(QDialog::Rejected);
  }
}

void InvalidShortcutsWindow::DeleteTriggered() {
  if (!logic_->BeginDelete()) return;
  repaint();
  deleteTimer_.start();
}

void InvalidShortcutsWindow::DeleteSome() {
  // A slice of the deletion; then the window's events run (the bar moves, the window repaints).
  QElapsedTimer slice;
  slice.start();
  bool more = true;
  while (more && slice.elapsed() < kDeleteSliceMilliseconds) more = logic_->DeleteStep(64);
  if (!more) deleteTimer_.stop();
}

std::vector<std::int32_t> InvalidShortcutsWindow::ColumnWidths() const {
  std::vector<std::int32_t> widths;
  const std::vector<std::int32_t>& stored = logic_->View().columnWidths;
  for (int column = 0; column < kColumnCount; ++column) {
    const bool keepStored =
        list_->isColumnHidden(column) && static_cast<std::size_t>(column) < stored.size();
    widths.push_back(keepStored ? stored[column] : list_->columnWidth(column));
  }
  return widths;
}

bool InvalidShortcutsWindow::CloseQuery(int) {
  if (logic_->Busy()) {
    // The search runs below this call on the window's own thread: it is asked to stop, and
    // the window closes as soon as it has returned.
    logic_->Quit();
    closePending_ = true;
    return false;
  }
  if (!logic_->CanClose()) return false;  // the deletion runs to its end
  startTimer_.stop();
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
