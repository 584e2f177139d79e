/*
 * Builds the invalid-shortcut window on the shared tool window. ShortcutRowsModel reads the
 * InvalidShortcuts logic's rows on every query and forwards check-box edits to the logic.
 * LogicShown starts a one-shot timer. Both the timer and Action_Update go through RunSearch, which
 * runs the search on the window's own thread and lets events through by calling processEvents. A
 * close asked for during a search is turned into Quit plus closePending_, and RunSearch carries
 * out the close once the search has returned.
 */
#include "gui/invalid_shortcuts_window.h"

#include <QAction>
#include <QBoxLayout>

#include <QCoreApplication>
#include <QFrame>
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

constexpr int kColumnCount = 3;
const std::vector<int> kDefaultWidths = {200, 270, 284};
// This name is used for the list and also to look up the column titles through lang::Column.
constexpr char kListName[] = "sListView_EL";

}  // namespace

// The invalid shortcuts: caption (with its check box), folder, target, read straight from the
// logic's rows.
class ShortcutRowsModel : public ResultRowsModel {
 public:
  // Keeps a reference to the logic rather than a copy of its rows, so each call sees the logic's
  // current list.
  explicit ShortcutRowsModel(tools::InvalidShortcuts& logic)
      : ResultRowsModel(kColumnCount), logic_(logic) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    // A flat list: any valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(logic_.Rows().size());
  }
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
    const tools::ShortcutRows& rows = logic_.Rows();
    // A row at or beyond the logic's current count gives an empty value instead of indexing past
    // the end.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows.size()) return {};
    const tools::ShortcutRow& row = rows[static_cast<std::size_t>(index.row())];
    // The tooltip repeats the cell text, so text cut off in a narrow column can still be read.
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
    // Only check-state edits in the first column are accepted; anything else returns false and the
    // model is left unchanged.
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0) return false;
    logic_.SetRowChecked(static_cast<std::size_t>(index.row()),
                         value.value<Qt::CheckState>() == Qt::Checked);
    // Signals just this cell and role, so the view repaints the check box.
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    // ItemNeverHasChildren matches rowCount's flat list.
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (index.column() == 0) flags |= Qt::ItemIsUserCheckable;
    return flags;
  }

 private:
  tools::InvalidShortcuts& logic_;
};

InvalidShortcutsWindow::InvalidShortcutsWindow(tools::ToolContext& context,
                                               platform::ShortcutTargets& shortcuts,
                                               SkinManager* skins, QWidget* parent)
    : ToolLogicWindow(
          context, skins, parent,
          {lang::kFormInvalidShortcuts, "EL", QSize(792, 567), Glyph::kInvalidShortcuts, kListName},
          std::make_unique<tools::InvalidShortcuts>(context, shortcuts)) {
  // Created before BuildControls, because MakeList takes rowsModel_.get().
  rowsModel_ = std::make_unique<ShortcutRowsModel>(*logic_);
  BuildControls();

  // Window creation: the location is the logic's; here the list style, the hidden information
  // panel, the column widths and the start timer.
  ApplyDesignTexts(this, lang::kFormInvalidShortcuts);
  // Each column's title is looked up under this form's texts by list name and column number.
  for (int column = 0; column < kColumnCount; ++column) {
    rowsModel_->SetColumnTitle(column,
                               ToQString(lang::DesignTextOf(lang::kFormInvalidShortcuts,
                                                            lang::Column(kListName, column))));
  }
  ApplyListStyle(kDefaultWidths);
  ListenToLogic();

  startTimer_.setObjectName(QStringLiteral("Timer_FR"));
  startTimer_.setSingleShot(true);
  // Single-shot with a 1 ms interval, the search starts on a later turn of the event loop, not
  // inside LogicShown.
  startTimer_.setInterval(1);
  connect(&startTimer_, &QTimer::timeout, this, [this] {
    RunSearch([this](const std::function<void()>& events) { logic_->TimerFired(events); });
  });
  Refresh();
}

InvalidShortcutsWindow::~InvalidShortcutsWindow() {
  // Stopping here means no pending timeout can start a search while the window is torn down.
  startTimer_.stop();
}

void InvalidShortcutsWindow::BuildControls() {
  AddHeader();
  MakeActions("Action_Update", nullptr);
  startButton_->setMinimumWidth(160);
  AddButtonRow({startButton_, deleteButton_}, quit_);
  connect(start_, &QAction::triggered, this, [this] {
    RunSearch([this](const std::function<void()>& events) { logic_->Update(events); });
  });

  Column()->addWidget(MakeList(rowsModel_.get()), 1);

  infoPanel_ = Panel("sPanel_Info");
  // The panel's children are placed by fixed geometry rather than a layout: the image spans x 8 to
  // 56 and the label x 62 to 481, both 48 high from y 6, inside the 489 by 60 size passed to
  // AddOverlay.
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
  AddOverlay(infoPanel_, {489, 60});

  // No statistic of the search; what a deletion pass did shows here.
  AddPassReportLine();
  AddWorkingBarAndDeletePanel();
}

void InvalidShortcutsWindow::LogicShown() {
  // The first search starts once the window is on screen.
  if (logic_->View().timerEnabled) startTimer_.start();
}

void InvalidShortcutsWindow::RefreshOwn() {
  const tools::InvalidShortcutsView& view = logic_->View();
  info_->setText(ToQString(view.infoText));
  infoPanel_->setVisible(view.infoVisible);
  // Raised so that, when shown, the panel sits above the list it overlays.
  if (view.infoVisible) infoPanel_->raise();
}

void InvalidShortcutsWindow::RunSearch(
    const std::function<void(const std::function<void()>&)>& search) {
  // processEvents during a search can deliver another timer or action trigger; this guard stops a
  // second search from starting inside the first.
  if (logic_->Busy()) return;
  // The logic calls this back as it works, so the window repaints and a close request reaches
  // CloseQuery while the search is still running.
  search([] { QCoreApplication::processEvents(); });
  // Shows the final state once the search has returned.
  Refresh();
  if (closePending_) {
    closePending_ = false;
    // The deferred close happens only here, after the logic's call has left the stack.
    done(QDialog::Rejected);
  }
}

bool InvalidShortcutsWindow::CloseQuery(int result) {
  // Returning false refuses this close for now; closePending_ makes RunSearch close the window
  // once the search returns.
  if (logic_->Busy()) {
    // The search runs below this call on the window's own thread: it is asked to stop, and
    // the window closes as soon as it has returned.
    logic_->Quit();
    closePending_ = true;
    return false;
  }
  // Stopped before the base class decides, so a first search that has not yet started cannot begin
  // once closing goes ahead.
  startTimer_.stop();
  return ResultListWindow::CloseQuery(result);
}

}  // namespace ostrel::gui
