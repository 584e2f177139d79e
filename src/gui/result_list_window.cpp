// The logic first: Qt's keyword macros ("emit") must not reach the search engine's headers.
#include "tools/disposal.h"
#include "tools/result_list.h"

#include "gui/result_list_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "gui/deletion_confirmation.h"
#include "gui/kept_list_window.h"
#include "gui/qt_text.h"
#include "gui/result_rows_model.h"
#include "gui/text_binding.h"
#include "lang/catalogue.h"
#include "lang/design_texts.h"

namespace ostrel::gui {

// Only the frame is built here. Subclasses add the header, the list, the panels and the buttons
// through the Add and Make helpers below, in the order the column shows them. formState_ is bound
// to the placement key now, but it restores the placement only at the first show.
ResultListWindow::ResultListWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent,
                                   const Design& design)
    : OstrelDialog(skins, parent),
      context_(context),
      design_(design),
      formState_(*this, context.userStore, design.placementKey),
      column_(new QVBoxLayout(this)) {
  column_->setContentsMargins(8, 8, 8, 8);
  column_->setSpacing(6);
  setObjectName(ToQString(design.formName));
  // Explicit flags give a title bar with maximize and close buttons; a minimize button is not
  // among them.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(design.size);
  // A zero interval fires once on each turn of the event loop, so the deletion runs in slices
  // between the window's own events.
  deleteTimer_.setInterval(0);
  connect(&deleteTimer_, &QTimer::timeout, this, &ResultListWindow::DeleteSome);
}

ResultListWindow::~ResultListWindow() {
  // The timer is stopped first, so no slice can run while the window is being destroyed.
  deleteTimer_.stop();
  // The view goes before the model it shows, the model before the rows it reads.
  if (list_ != nullptr) list_->setModel(nullptr);
}

void ResultListWindow::AddHeader() {
  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("Image_Logo"));
  logo->setPixmap(GlyphIcon(design_.glyph, 32).pixmap(32, 32));
  logo->setFixedSize(32, 32);
  auto* info = new QLabel(this);
  info->setObjectName(QStringLiteral("sLabelFX_Info"));
  info->setFont(DesignFont(10, true));
  info->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto* head = new QHBoxLayout;
  head->setSpacing(16);
  head->addWidget(logo);
  head->addWidget(info, 1);
  column_->addLayout(head);
  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("sBevel1"));
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  column_->addWidget(bevel);
}

void ResultListWindow::AddButtonRow(std::initializer_list<QPushButton*> left, QPushButton* right) {
  auto* row = new QHBoxLayout;
  for (QPushButton* button : left) {
    // Null entries are skipped, so a subclass can pass along buttons it never created.
    if (button != nullptr) row->addWidget(button);
  }
  row->addStretch(1);
  if (right != nullptr) row->addWidget(right);
  column_->addLayout(row);
}

void ResultListWindow::AddOverlay(QFrame* panel, QSize size) {
  // Panels are kept out of every layout: they float as children of the window, and PlaceOverlays
  // moves them.
  panel->setFixedSize(size);
  overlays_.push_back(panel);
}

void ResultListWindow::PlaceOverlays() {
  // Over the middle of the list; the list keeps its place while it is hidden.
  const QRect area = list_ != nullptr ? list_->geometry() : rect();
  for (QFrame* panel : overlays_) {
    panel->move(area.center() - QPoint(panel->width() / 2, panel->height() / 2));
  }
}

QPushButton* ResultListWindow::Button(const char* name) {
  auto* button = new QPushButton(this);
  button->setObjectName(QLatin1String(name));
  // Not auto-default, so pressing Enter never clicks a button just because it has the focus.
  button->setAutoDefault(false);
  button->setMinimumSize(130, 33);  // grows with a longer caption
  return button;
}

QAction* ResultListWindow::MakeAction(const char* name, QPushButton* button) {
  auto* action = new QAction(this);
  action->setObjectName(QLatin1String(name));
  addAction(action);
  // The button mirrors the action, so Refresh enabling or renaming the action updates the button
  // too.
  connect(action, &QAction::changed, button, [action, button] {
    button->setText(action->text());
    button->setEnabled(action->isEnabled());
  });
  // A click triggers the action, so the button and the action's shortcut take the same path.
  connect(button, &QPushButton::clicked, action, &QAction::trigger);
  return action;
}

void ResultListWindow::MakeActions(const char* startAction, const char* stopAction) {
  if (startAction != nullptr) {
    startButton_ = Button("sBitBtn_Start");
    start_ = MakeAction(startAction, startButton_);
    // The shortcut works anywhere in the window because the action was added to the window.
    start_->setShortcut(Qt::Key_F5);
  }
  if (stopAction != nullptr) {
    stopButton_ = Button("sBitBtn_Stop");
    stop_ = MakeAction(stopAction, stopButton_);
  }
  deleteButton_ = Button("sBitBtn_Delete");
  delete_ = MakeAction("Action_Delete", deleteButton_);
  // Delete goes through StartDeletion, which checks the view and asks for confirmation before any
  // removal.
  connect(delete_, &QAction::triggered, this, &ResultListWindow::StartDeletion);
  quit_ = Button("sBitBtn_Quit");
  connect(quit_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

QTableView* ResultListWindow::MakeList(ResultRowsModel* model) {
  // The model is not owned here. The destructor detaches it from the view before the subclass
  // frees it.
  model_ = model;
  list_ = new QTableView(this);
  list_->setObjectName(QLatin1String(design_.listName));
  list_->setModel(model);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setShowGrid(false);
  list_->setWordWrap(false);
  list_->setSortingEnabled(false);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
  // Clicking a header does nothing and sorting is off, so the view's row numbers always match the
  // logic's row indices, which ShowProperties and SelectRow rely on.
  list_->horizontalHeader()->setSectionsClickable(false);
  list_->horizontalHeader()->setHighlightSections(false);
  list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The list keeps its place under the progress panels while it is hidden.
  QSizePolicy policy = list_->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  list_->setSizePolicy(policy);
  connect(list_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) ShowProperties(static_cast<std::size_t>(index.row()));
  });
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // Changes the window makes itself, during selection syncing, resets or text updates,
            // are not reported back to the logic.
            if (syncing_) return;
            // An invalid current index tells the logic that no row is selected.
            SelectRow(current.isValid()
                          ? std::optional<std::size_t>(static_cast<std::size_t>(current.row()))
                          : std::nullopt);
          });
  // The context menu: the properties of the row under the pointer (the current one).
  auto* properties = new QAction(list_);
  properties->setObjectName(QStringLiteral("Action_Properties"));
  properties->setText(tr("Properties"));
  connect(properties, &QAction::triggered, this, &ResultListWindow::PropertiesOfCurrent);
  list_->addAction(properties);
  // With ActionsContextMenu, the list's actions form its menu, and Properties is the only one
  // added.
  list_->setContextMenuPolicy(Qt::ActionsContextMenu);
  return list_;
}

void ResultListWindow::PropertiesOfCurrent() {
  const QModelIndex current = list_->currentIndex();
  // Nothing happens when no row is current.
  if (current.isValid()) ShowProperties(static_cast<std::size_t>(current.row()));
}

QLabel* ResultListWindow::MakeFolderLabel() {
  dirFind_ = new QLabel(this);
  dirFind_->setObjectName(QStringLiteral("sLabel_DirFind"));
  dirFind_->setTextFormat(Qt::PlainText);
  // Shortened to its width, so it never widens the window.
  dirFind_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  dirFind_->setMinimumHeight(18);
  return dirFind_;
}

QLabel* ResultListWindow::MakeStatistic(const char* name) {
  statistic_ = new QLabel(this);
  statistic_->setObjectName(QLatin1String(name));
  statistic_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  statistic_->setFont(DesignFont(8, true));
  return statistic_;
}

QWidget* ResultListWindow::MakePassReport() {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  passLabel_ = new QLabel(box);
  passLabel_->setObjectName(QStringLiteral("sLabel_Pass"));
  passLabel_->setTextFormat(Qt::PlainText);
  passLabel_->setFont(DesignFont(8, true));
  keptButton_ = new QPushButton(box);
  keptButton_->setObjectName(QStringLiteral("sButton_Kept"));
  keptButton_->setAutoDefault(false);
  keptButton_->setFlat(true);  // a link to the list rather than an action
  keptButton_->setCursor(Qt::PointingHandCursor);
  keptButton_->hide();
  connect(keptButton_, &QPushButton::clicked, this, &ResultListWindow::ShowKeptList);
  undoButton_ = new QPushButton(box);
  undoButton_->setObjectName(QStringLiteral("sButton_Undo"));
  undoButton_->setAutoDefault(false);
  undoButton_->hide();
  connect(undoButton_, &QPushButton::clicked, this, [this] {
    // The list of what stayed in the Trash, if anything did, replaces the pass's.
    if (Undo()) Refresh();
  });
  // What the next pass does besides deleting: it keeps recent files, it goes to the Trash.
  passRules_ = new QLabel(box);
  passRules_->setObjectName(QStringLiteral("sLabel_PassRules"));
  passRules_->setTextFormat(Qt::PlainText);
  passRules_->hide();
  row->addWidget(passRules_);
  row->addWidget(passLabel_);
  row->addWidget(keptButton_);
  row->addWidget(undoButton_);
  return box;
}

void ResultListWindow::ShowKeptList() {
  // The window shows the pass report with the language's shared texts and stays open, modal, until
  // it is closed.
  KeptListWindow window(Report(), context_.language.shared, Skins(), this);
  window.exec();
}

void ResultListWindow::AddPassReportLine() {
  auto* line = new QHBoxLayout;
  line->addWidget(MakePassReport());
  line->addStretch(1);
  column_->addLayout(line);
}

void ResultListWindow::AddWorkingBarAndDeletePanel() {
  column_->addWidget(MakeWorkingBar());
  // These tools get a removal panel 91 pixels high; Quick clear makes its own, 60 pixels high.
  AddOverlay(MakeDeletePanel(), {489, 91});
}

QProgressBar* ResultListWindow::MakeWorkingBar() {
  working_ = new QProgressBar(this);
  working_->setObjectName(QStringLiteral("sProgressBar_Working"));
  // A percentage range; Refresh puts the view's workingBar value into it.
  working_->setRange(0, 100);
  working_->setTextVisible(false);
  working_->setFixedHeight(20);
  return working_;
}

QFrame* ResultListWindow::Panel(const char* name) {
  auto* panel = new QFrame(this);
  panel->setObjectName(QLatin1String(name));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Raised);
  // The filled background keeps the list from showing through a floating panel.
  panel->setAutoFillBackground(true);
  // Hidden at first; the refreshes show it when the logic's view asks for it.
  panel->hide();
  return panel;
}

QFrame* ResultListWindow::MakeDeletePanel() {
  deletePanel_ = Panel("sPanel_Delete");
  auto* title = new QLabel(deletePanel_);
  title->setObjectName(QStringLiteral("sLabelFX_Delete"));
  title->setAlignment(Qt::AlignCenter);
  title->setFont(DesignFont(10, true));
  title->setGeometry(62, 6, 419, 26);
  auto* image = new QLabel(deletePanel_);
  image->setObjectName(QStringLiteral("Image_Delete"));
  image->setPixmap(GlyphIcon(design_.glyph, 48).pixmap(48, 48));
  image->setGeometry(8, 6, 48, 48);
  deleteBar_ = new QProgressBar(deletePanel_);
  deleteBar_->setObjectName(QStringLiteral("sProgressBar_Delete"));
  deleteBar_->setGeometry(62, 36, 419, 17);
  // A pass can be stopped: what is done stays done, the rest stays listed.
  deleteStop_ = new QPushButton(deletePanel_);
  deleteStop_->setObjectName(QStringLiteral("sButton_DeleteStop"));
  deleteStop_->setAutoDefault(false);
  deleteStop_->setGeometry(192, 59, 105, 25);
  connect(deleteStop_, &QPushButton::clicked, this, &ResultListWindow::StopDeleting);
  return deletePanel_;
}

void ResultListWindow::ApplyListStyle(const std::vector<int>& defaults) {
  const tools::ResultListView& view = ListView();
  const int columns = model_->columnCount();
  // Columns hidden here keep their stored widths when the window closes; see ColumnWidths.
  if (view.plainList) {
    // The plain list style: the first column only, without headers.
    list_->horizontalHeader()->hide();
    for (int column = 1; column < columns; ++column) list_->setColumnHidden(column, true);
    list_->horizontalHeader()->setStretchLastSection(true);
  }
  // For each column a stored width wins, then the given default, and otherwise Qt's width stays;
  // stored widths {200, 150} with defaults {180, 310, 180, 84} give 200, 150, 180 and 84.
  for (int column = 0; column < columns; ++column) {
    const auto index = static_cast<std::size_t>(column);
    if (index < view.columnWidths.size()) {
      list_->setColumnWidth(column, view.columnWidths[index]);
    } else if (index < defaults.size()) {
      list_->setColumnWidth(column, defaults[index]);
    }
  }
}

void ResultListWindow::ApplyLanguageTexts(const std::vector<lang::TextAssignment>& texts) {
  syncing_ = true;  // replacing an item's text keeps its check mark
  ApplyTexts(this, texts);
  syncing_ = false;
  for (const lang::TextAssignment& text : texts) {
    // Column titles are not widgets, so the texts aimed at this list's columns go to the model, by
    // column index.
    if (text.target.part == lang::ControlPart::kColumn && text.target.control == design_.listName) {
      model_->SetColumnTitle(text.target.index, ToQString(text.text));
    }
  }
}

void ResultListWindow::showEvent(QShowEvent* event) {
  // Restoring before the base show event places the window where it was stored, instead of moving
  // it after it appears.
  if (!shownOnce_) formState_.Restore();  // the placement comes first
  OstrelDialog::showEvent(event);
  // Any later show, after a hide, only passes the event on.
  if (shownOnce_) return;
  shownOnce_ = true;
  // toTrash_ is set before FirstShow, so whatever the first show refreshes already knows whether
  // the Trash is used.
  ReadTrashState();
  FirstShow();
  // The keyboard starts on the list, never on Delete: Enter deletes nothing.
  if (list_ != nullptr) list_->setFocus();
}

void ResultListWindow::resizeEvent(QResizeEvent* event) {
  OstrelDialog::resizeEvent(event);
  PlaceOverlays();
  // The folder is shortened again for the new width from folder_, which keeps the full path.
  if (dirFind_ != nullptr) ShowFolder(folder_);
}

void ResultListWindow::ShowFolder(const QString& folder) {
  // A deep path is shortened in its middle, so both its drive and its last folders show.
  folder_ = folder;
  // A path wider than the label keeps both of its ends with an ellipsis between them, such as
  // "C:\Data\…\old\cache".
  dirFind_->setText(dirFind_->fontMetrics().elidedText(folder, Qt::ElideMiddle, dirFind_->width()));
}

void ResultListWindow::Refresh() {
  const tools::ResultListView& view = ListView();
  if (start_ != nullptr) start_->setEnabled(view.startEnabled);
  if (stop_ != nullptr) stop_->setEnabled(view.stopEnabled);
  if (delete_ != nullptr) delete_->setEnabled(view.deleteEnabled);
  if (quit_ != nullptr) quit_->setEnabled(view.quitEnabled);
  // A hidden list keeps its size, so PlaceOverlays, called right after, still centres the panels
  // over it.
  if (list_ != nullptr) list_->setVisible(view.listVisible);
  PlaceOverlays();
  if (deletePanel_ != nullptr) {
    deletePanel_->setVisible(view.deletePanelVisible);
    if (view.deletePanelVisible) deletePanel_->raise();
    // A maximum of 0 would turn the bar into a busy indicator, so an empty pass uses 1 instead.
    deleteBar_->setMaximum(static_cast<int>(std::max<std::size_t>(view.deleteProgressMax, 1)));
    deleteBar_->setValue(static_cast<int>(view.deleteProgressPosition));
  }
  if (working_ != nullptr) working_->setValue(view.workingBar);
  if (dirFind_ != nullptr) ShowFolder(ToQString(view.folderLabel));
  if (statistic_ != nullptr) statistic_->setText(ToQString(view.statisticLabel));
  const lang::SharedTexts& texts = context_.language.shared;
  // Only the Trash case sets the caption here. The action is preferred, because its changed signal
  // also updates the button; a window without a Delete action gets the text on its own button.
  if (toTrash_) {
    const QString trashCaption = ToQString(app::DeleteCaption(texts, true));
    if (delete_ != nullptr) {
      delete_->setText(trashCaption);
    } else if (deleteButton_ != nullptr) {
      deleteButton_->setText(trashCaption);
    }
  }
  if (deleteStop_ != nullptr) {
    deleteStop_->setText(ToQString(texts[lang::SharedText::kStop]));
    // Stop can be pressed only while the removal panel is showing.
    deleteStop_->setEnabled(view.deletePanelVisible);
  }
  if (passRules_ != nullptr) {
    const std::string rules = app::PassRulesIndicator(texts, AgeLimitDays(), toTrash_);
    passRules_->setText(ToQString(rules));
    // The label is hidden when the rules text is empty.
    passRules_->setVisible(!rules.empty());
  }
  if (passLabel_ != nullptr) {
    passLabel_->setText(ToQString(view.passLabel));
    passLabel_->setVisible(!view.passLabel.empty());
    keptButton_->setText(ToQString(view.keptCaption));
    // The link shows only when the pass kept some files.
    keptButton_->setVisible(view.keptCount > 0);
    undoButton_->setText(ToQString(view.undoCaption));
    undoButton_->setVisible(view.undoVisible);
  }
  // The subclass's own controls take the view last, after every shared control.
  RefreshOwn();
}

void ResultListWindow::SyncSelection() {
  const std::optional<std::size_t> selected = ListView().selectedRow;
  // A selection the logic lacks is never cleared here; only a selected row is pushed to the list.
  if (!selected || list_ == nullptr) return;
  const QModelIndex current = list_->currentIndex();
  // When the row is already current there is nothing to do, and the scroll position stays as it
  // is.
  if (current.isValid() && static_cast<std::size_t>(current.row()) == *selected) return;
  // The guard keeps the new current index from echoing back to SelectRow through
  // currentRowChanged.
  syncing_ = true;
  const QModelIndex index = model_->index(static_cast<int>(*selected), 0);
  list_->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // The selected row is scrolled to the bottom edge of the view.
  list_->scrollTo(index, QAbstractItemView::PositionAtBottom);
  syncing_ = false;
}

void ResultListWindow::StateChanged() {
  Refresh();
  // Refresh runs first, so the list's visibility is set before the selected row is scrolled to.
  SyncSelection();
}

void ResultListWindow::BeginAppendRows(std::size_t first, std::size_t count) {
  model_->BeginAppend(first, count);
}
void ResultListWindow::EndAppendRows() {
  model_->EndAppend();
}
void ResultListWindow::BeginResetRows() {
  // A reset can move the current index; syncing_ keeps that change from reaching the logic until
  // EndResetRows.
  syncing_ = true;
  model_->BeginReset();
}
void ResultListWindow::EndResetRows() {
  model_->EndReset();
  syncing_ = false;
}

void ResultListWindow::SearchFailed(const std::string& message) {
  QMessageBox::critical(this, windowTitle(), ToQString(message));
}

std::optional<std::string> ResultListWindow::ReadTrashState() {
  std::optional<std::string> state =
      tools::ConfiguredTrashState(context_.fileSystem, context_.configIni);
  toTrash_ = state.has_value();
  return state;
}

void ResultListWindow::StartDeletion() {
  // The view's flag is checked here too, because Quick clear's own button calls this directly,
  // without a Delete action; a press while a pass runs does nothing.
  if (!ListView().deleteEnabled || DeletionRunning()) return;
  // The settings decide, when Delete is pressed, whether this pass uses the Trash.
  std::optional<std::string> trashState = ReadTrashState();
  const app::PendingDeletion pending = PendingDeletion();
  // An empty pass asks for no confirmation. A refused pass refreshes, so the captions match the
  // Trash state that was just read.
  if (pending.count > 0 && !ConfirmDeletion(this, context_, pending, trashState.has_value())) {
    Refresh();
    return;
  }
  if (!BeginDelete(std::move(trashState))) return;
  // repaint draws the removal panel at once, before the first slice can keep the thread busy.
  repaint();
  // From here DeleteSome runs on each turn of the event loop until DeleteStep returns false.
  deleteTimer_.start();
}

bool ResultListWindow::DeletionRunning() const {
  // The running timer is the only mark of a pass in progress.
  return deleteTimer_.isActive();
}

void ResultListWindow::StopDeleting() {
  if (!DeletionRunning()) return;
  StopDeletion();
  deleteTimer_.stop();
  // A stopped pass is also reported as ended, so subclasses handle a stopped pass and a finished
  // one alike.
  DeletionEnded();
  Refresh();
}

void ResultListWindow::DeleteSome() {
  // One slice of the deletion (the logic ends it after a tenth of a second at most, and the
  // removal bar has moved); then the window's events get their turn.
  if (DeleteStep()) return;
  deleteTimer_.stop();
  DeletionEnded();
}

std::vector<std::int32_t> ResultListWindow::ColumnWidths() const {
  std::vector<std::int32_t> widths;
  const std::vector<std::int32_t>& stored = ListView().columnWidths;
  for (int column = 0; column < model_->columnCount(); ++column) {
    // Qt reports a hidden column's width as 0, so a hidden column keeps its stored width and every
    // shown column saves its current width; a plain list with stored widths {200, 150, 90, 84}
    // saves column 0's current width followed by 150, 90 and 84.
    const bool keepStored =
        list_->isColumnHidden(column) && static_cast<std::size_t>(column) < stored.size();
    widths.push_back(keepStored ? stored[column] : list_->columnWidth(column));
  }
  return widths;
}

bool ResultListWindow::CloseQuery(int) {
  // A deletion that runs stops at its current row (the logic keeps what it did not reach).
  deleteTimer_.stop();
  const tools::ToolCloseResult result = CloseLogic(ColumnWidths());
  if (!result.error.empty()) QMessageBox::critical(this, windowTitle(), ToQString(result.error));
  // A window that ends the program does not store its placement.
  if (!result.endProgram) {
    if (const std::optional<std::string> error = formState_.Save()) {
      QMessageBox::critical(this, windowTitle(), ToQString(*error));
    }
  }
  // The window always agrees to close: errors are shown but never keep it open.
  return true;
}

}  // namespace ostrel::gui
