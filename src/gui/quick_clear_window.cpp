#include "gui/quick_clear_window.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

#include "gui/file_rows_model.h"
#include "gui/glyphs.h"
#include "gui/text_binding.h"
#include "lang/catalogue.h"
#include "lang/design_texts.h"

namespace ostrel::gui {
namespace {

constexpr QSize kDesignSize(792, 567);
constexpr int kDefaultWidths[FileRowsModel::kColumnCount] = {180, 310, 180, 84};
constexpr char kListName[] = "sListView_QC";
// How long one turn of the deletion runs before the window's events get their turn.
constexpr int kDeleteSliceMilliseconds = 25;

QLabel* Picture(QWidget* parent, const char* name, Glyph glyph, int size) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setPixmap(GlyphIcon(glyph, size).pixmap(size, size));
  return label;
}

QFrame* Panel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setAutoFillBackground(true);
  panel->hide();
  return panel;
}

}  // namespace

QuickClearWindow::QuickClearWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent)
    : OstrelDialog(skins, parent),
      context_(context),
      logic_(std::make_unique<tools::QuickClear>(context)),
      formState_(*this, context.userStore, "QC"),
      layout_(kDesignSize) {
  setObjectName(QString::fromUtf8(lang::kFormQuickClear.data(),
                                  static_cast<qsizetype>(lang::kFormQuickClear.size())));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(kDesignSize);
  model_ = std::make_unique<FileRowsModel>(logic_->Rows());
  BuildControls();
  ApplyDesignTexts(this, lang::kFormQuickClear);
  if (logic_->View().plainList) {
    // The plain list style: the names only, without column headers.
    list_->horizontalHeader()->hide();
    for (int column = 1; column < FileRowsModel::kColumnCount; ++column) {
      list_->setColumnHidden(column, true);
    }
    list_->horizontalHeader()->setStretchLastSection(true);
  }
  logic_->SetListener(this);
  if (!formState_.HasSaved()) CentreOnScreen();

  deleteTimer_.setInterval(0);
  connect(&deleteTimer_, &QTimer::timeout, this, &QuickClearWindow::DeleteSome);
}

QuickClearWindow::~QuickClearWindow() {
  deleteTimer_.stop();
  logic_->SetListener(nullptr);
  // The view goes before the model it shows, the model before the rows it reads; the logic
  // waits for its worker when it goes.
  list_->setModel(nullptr);
}

void QuickClearWindow::BuildControls() {
  logo_ = Picture(this, "Image_Logo", Glyph::kQuickClear, 32);
  layout_.Add(logo_, {8, 8, 32, 32}, kAnchorTopLeft);
  bevel_ = new QFrame(this);
  bevel_->setObjectName(QStringLiteral("sBevel1"));
  bevel_->setFrameShape(QFrame::HLine);
  bevel_->setFrameShadow(QFrame::Sunken);
  layout_.Add(bevel_, {8, 46, 776, 2}, kAnchorLeft | kAnchorTop | kAnchorRight);
  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("sLabelFX_Info"));
  info_->setFont(DesignFont(10, true));
  info_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  layout_.Add(info_, {56, 8, 728, 32}, kAnchorLeft | kAnchorTop | kAnchorRight);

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
  list_->setFont(DesignFont(8, true));
  QPalette palette = list_->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  list_->setPalette(palette);
  for (int column = 0; column < FileRowsModel::kColumnCount; ++column) {
    list_->setColumnWidth(column, kDefaultWidths[column]);
  }
  connect(list_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) logic_->ShowProperties(static_cast<std::size_t>(index.row()));
  });
  layout_.Add(list_, {8, 63, 776, 457}, kAnchorAll);

  deleteButton_ = new QPushButton(this);
  deleteButton_->setObjectName(QStringLiteral("sBitBtn_Delete"));
  deleteButton_->setDefault(true);
  deleteButton_->setAutoDefault(true);
  deleteButton_->setIcon(GlyphIcon(Glyph::kQuickClear, 24));
  deleteButton_->setIconSize({24, 24});
  deleteButton_->hide();
  deleteButton_->setEnabled(false);
  connect(deleteButton_, &QPushButton::clicked, this, &QuickClearWindow::DeleteClicked);
  layout_.Add(deleteButton_, {8, 526, 290, 33}, kAnchorLeft | kAnchorBottom);

  findSize_ = new QLabel(this);
  findSize_->setObjectName(QStringLiteral("sLabel_FindSize"));
  findSize_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  findSize_->setFont(DesignFont(8, true));
  layout_.Add(findSize_, {304, 526, 480, 33}, kAnchorLeft | kAnchorRight | kAnchorBottom);

  analysingPanel_ = Panel(this, "sPanel_Analizing");
  auto* analysingTitle = new QLabel(analysingPanel_);
  analysingTitle->setObjectName(QStringLiteral("sLabelFX_Analizing"));
  analysingTitle->setAlignment(Qt::AlignCenter);
  analysingTitle->setFont(DesignFont(10, true));
  analysingTitle->setGeometry(62, 6, 419, 26);
  Picture(analysingPanel_, "Image_Analizing", Glyph::kEmptyFolders, 48)->setGeometry(8, 8, 48, 48);
  auto* analysingBar = new QProgressBar(analysingPanel_);
  analysingBar->setObjectName(QStringLiteral("sProgressBar_Analizing"));
  analysingBar->setRange(0, 0);  // runs by itself, without a position
  analysingBar->setTextVisible(false);
  analysingBar->setGeometry(62, 36, 419, 17);
  cancelButton_ = new QPushButton(analysingPanel_);
  cancelButton_->setObjectName(QStringLiteral("sButton_AnalizingCancel"));
  cancelButton_->setAutoDefault(false);
  cancelButton_->setGeometry(192, 59, 105, 25);
  connect(cancelButton_, &QPushButton::clicked, this, [this] { logic_->Cancel(); });
  layout_.Add(analysingPanel_, {151, 253, 489, 91}, kAnchorCentre);

  deletePanel_ = Panel(this, "sPanel_Delete");
  auto* deleteTitle = new QLabel(deletePanel_);
  deleteTitle->setObjectName(QStringLiteral("sLabelFX_Delete"));
  deleteTitle->setAlignment(Qt::AlignCenter);
  deleteTitle->setFont(DesignFont(10, true));
  deleteTitle->setGeometry(62, 6, 419, 26);
  Picture(deletePanel_, "Image_Delete", Glyph::kQuickClear, 48)->setGeometry(8, 6, 48, 48);
  deleteBar_ = new QProgressBar(deletePanel_);
  deleteBar_->setObjectName(QStringLiteral("sProgressBar_Delete"));
  deleteBar_->setGeometry(62, 36, 419, 17);
  layout_.Add(deletePanel_, {151, 253, 489, 60}, kAnchorCentre);
}

void QuickClearWindow::showEvent(QShowEvent* event) {
  if (!shownOnce_) formState_.Restore();  // the form-state component comes first
  OstrelDialog::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  logic_->Show();
  ApplyLanguageTexts(logic_->View().texts);
  const std::vector<std::int32_t>& widths = logic_->View().columnWidths;
  for (int column = 0; column < FileRowsModel::kColumnCount; ++column) {
    if (static_cast<std::size_t>(column) < widths.size())
      list_->setColumnWidth(column, widths[column]);
  }
  Refresh();
}

void QuickClearWindow::ApplyLanguageTexts(const std::vector<lang::TextAssignment>& texts) {
  ApplyTexts(this, texts);
  for (const lang::TextAssignment& text : texts) {
    if (text.target.part == lang::ControlPart::kColumn && text.target.control == kListName) {
      model_->SetColumnTitle(text.target.index, QString::fromStdString(text.text));
    }
  }
}

void QuickClearWindow::keyPressEvent(QKeyEvent* event) {
  // Escape is the analysis panel's Cancel; without the panel it does nothing.
  if (event->key() == Qt::Key_Escape) {
    if (analysingPanel_->isVisible()) cancelButton_->click();
    event->accept();
    return;
  }
  OstrelDialog::keyPressEvent(event);
}

void QuickClearWindow::resizeEvent(QResizeEvent* event) {
  OstrelDialog::resizeEvent(event);
  layout_.Apply(size());
}

void QuickClearWindow::Refresh() {
  const tools::QuickClearView& view = logic_->View();
  list_->setVisible(view.listVisible);
  deleteButton_->setVisible(view.deleteButtonVisible);
  deleteButton_->setEnabled(view.deleteButtonEnabled);
  findSize_->setText(QString::fromStdString(view.totalsLine));
  analysingPanel_->setVisible(view.analysingPanelVisible);
  deletePanel_->setVisible(view.deletePanelVisible);
  deleteBar_->setMaximum(static_cast<int>(std::max<std::size_t>(view.deleteProgressMax, 1)));
  deleteBar_->setValue(static_cast<int>(view.deleteProgressPosition));
  if (view.analysingPanelVisible) {
    analysingPanel_->raise();
    cancelButton_->setFocus();
  }
  if (view.deletePanelVisible) deletePanel_->raise();
}

void QuickClearWindow::StateChanged() {
  const bool wasReviewing = deleteButton_->isVisible();
  Refresh();
  if (!wasReviewing && logic_->State() == tools::QuickClearState::kReviewed) {
    // The scan has finished: the list takes the focus, Enter presses Delete.
    list_->setFocus();
    deleteButton_->setDefault(true);
  }
}

void QuickClearWindow::BeginAppendRows(std::size_t first, std::size_t count) {
  model_->BeginAppend(first, count);
}
void QuickClearWindow::EndAppendRows() {
  model_->EndAppend();
}
void QuickClearWindow::BeginResetRows() {
  model_->BeginReset();
}
void QuickClearWindow::EndResetRows() {
  model_->EndReset();
}

void QuickClearWindow::SearchFailed(const std::string& message) {
  QMessageBox::critical(this, windowTitle(), QString::fromStdString(message));
}

void QuickClearWindow::DeleteClicked() {
  if (!logic_->BeginDelete()) return;
  repaint();
  deleteTimer_.start();
}

void QuickClearWindow::DeleteSome() {
  // A slice of the deletion; then the window's events run (the bar moves, the window repaints).
  QElapsedTimer slice;
  slice.start();
  bool more = true;
  while (more && slice.elapsed() < kDeleteSliceMilliseconds) more = logic_->DeleteStep(64);
  if (more) return;
  deleteTimer_.stop();
  if (logic_->View().closeRequested) done(QDialog::Accepted);
}

std::vector<std::int32_t> QuickClearWindow::ColumnWidths() const {
  std::vector<std::int32_t> widths;
  for (int column = 0; column < FileRowsModel::kColumnCount; ++column) {
    const std::vector<std::int32_t>& stored = logic_->View().columnWidths;
    const bool keepStored =
        list_->isColumnHidden(column) && static_cast<std::size_t>(column) < stored.size();
    widths.push_back(keepStored ? stored[column] : list_->columnWidth(column));
  }
  return widths;
}

bool QuickClearWindow::CloseQuery(int) {
  deleteTimer_.stop();
  const tools::ToolCloseResult result = logic_->CloseQuery(ColumnWidths());
  if (!result.error.empty()) {
    QMessageBox::critical(this, windowTitle(), QString::fromStdString(result.error));
  }
  // A window that ends the program does not store its placement.
  if (!result.endProgram) {
    if (const std::optional<std::string> error = formState_.Save()) {
      QMessageBox::critical(this, windowTitle(), QString::fromStdString(*error));
    }
  }
  return true;
}

}  // namespace ostrel::gui
