/*
 * Builds the Quick clear window on top of the shared result-list window. The constructor gives the
 * base the design (form, placement key, size, glyph and list name) and a new tools::QuickClear
 * logic. It then wraps the logic's rows in a model, builds the controls, applies the texts and the
 * list style, and starts listening to the logic. The window keeps no state of its own about which
 * controls show: RefreshOwn copies the visibility of the Delete button and of the analysis panel
 * from the logic's view each time the base refreshes. The Cancel button of the analysis panel and
 * the Escape key both reach the logic's Cancel.
 */
#include "gui/quick_clear_window.h"

#include <QBoxLayout>
#include <QFrame>

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include "gui/file_rows_model.h"
#include "gui/text_binding.h"
#include "lang/catalogue.h"
#include "lang/design_texts.h"

namespace ostrel::gui {
namespace {

// The widths of the four list columns, used for any column that has no stored width; each index
// matches a column of the model.
const std::vector<int> kDefaultWidths = {180, 310, 180, 84};

QLabel* Picture(QWidget* parent, const char* name, Glyph glyph, int size) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setPixmap(GlyphIcon(glyph, size).pixmap(size, size));
  return label;
}

}  // namespace

QuickClearWindow::QuickClearWindow(tools::ToolContext& context, SkinManager* skins, QWidget* parent)
    : ToolLogicWindow(
          context, skins, parent,
          {lang::kFormQuickClear, "QC", QSize(792, 567), Glyph::kQuickClear, "sListView_QC"},
          std::make_unique<tools::QuickClear>(context)) {
  // The model reads the logic's rows, so it can be made only after the base has created logic_,
  // and it has to exist before BuildControls hands it to the list.
  rowsModel_ = std::make_unique<FileRowsModel>(logic_->Rows());
  BuildControls();
  ApplyDesignTexts(this, lang::kFormQuickClear);
  ApplyListStyle(kDefaultWidths);
  ListenToLogic();
}

QuickClearWindow::~QuickClearWindow() = default;

void QuickClearWindow::BuildControls() {
  AddHeader();

  QTableView* list = MakeList(rowsModel_.get());
  list->setFont(DesignFont(8, true));
  // A fixed white background with black text, whatever palette the skin sets.
  QPalette palette = list->palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  list->setPalette(palette);
  Column()->addWidget(list, 1);

  // Its own Delete button: shown once the scan has ended. It is no default button: Enter in the
  // list deletes nothing, and the pass asks first.
  deleteButton_ = Button("sBitBtn_Delete");
  deleteButton_->setIcon(GlyphIcon(Glyph::kQuickClear, 24));
  deleteButton_->setIconSize({24, 24});
  deleteButton_->hide();
  deleteButton_->setEnabled(false);
  deleteButton_->setMinimumSize(290, 33);
  QSizePolicy policy = deleteButton_->sizePolicy();
  policy.setRetainSizeWhenHidden(true);  // the totals keep their place
  deleteButton_->setSizePolicy(policy);
  connect(deleteButton_, &QPushButton::clicked, this, &QuickClearWindow::StartDeletion);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(deleteButton_);
  bottom->addWidget(MakePassReport());
  bottom->addWidget(MakeStatistic("sLabel_FindSize"), 1);
  Column()->addLayout(bottom);

  // Inside the panel every control has a fixed geometry; the panel itself is sized by AddOverlay
  // and centred over the list by the base.
  analysingPanel_ = Panel("sPanel_Analizing");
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
  // Cancel only asks the logic to stop; the panel still shows or hides by the view at the next
  // refresh.
  connect(cancelButton_, &QPushButton::clicked, this, [this] { logic_->Cancel(); });
  // Both panels float over the middle of the list. The removal panel is 60 pixels high here,
  // against the 91 of the analysis panel.
  AddOverlay(analysingPanel_, {489, 91});
  AddOverlay(MakeDeletePanel(), {489, 60});
}

void QuickClearWindow::LogicShown() {
  ApplyListStyle(kDefaultWidths);  // the stored widths, read by Show
}

void QuickClearWindow::keyPressEvent(QKeyEvent* event) {
  // Escape is the analysis panel's Cancel; without the panel it does nothing.
  if (event->key() == Qt::Key_Escape) {
    // click() emits clicked, so Escape and the button take the same path to the logic's Cancel.
    if (analysingPanel_->isVisible()) cancelButton_->click();
    // Escape is accepted even when the panel is hidden, so the dialog's own Escape handling never
    // rejects and closes the window.
    event->accept();
    return;
  }
  ResultListWindow::keyPressEvent(event);
}

void QuickClearWindow::RefreshOwn() {
  const tools::QuickClearView& view = logic_->View();
  deleteButton_->setVisible(view.deleteButtonVisible);
  deleteButton_->setEnabled(view.deleteEnabled);
  analysingPanel_->setVisible(view.analysingPanelVisible);
  if (view.analysingPanelVisible) {
    // Raised so that it stays above the list. The focus moves to Cancel, so Space cancels the
    // scan.
    analysingPanel_->raise();
    cancelButton_->setFocus();
  }
}

void QuickClearWindow::StateChanged() {
  // This is read before the base refresh changes the button. A button that was hidden before means
  // review has only now begun, so the focus moves only at that change and not on every later
  // refresh.
  const bool wasReviewing = deleteButton_->isVisible();
  ResultListWindow::StateChanged();
  if (!wasReviewing && logic_->State() == tools::QuickClearState::kReviewed) {
    // The scan has finished: the list takes the focus.
    List()->setFocus();
  }
}

void QuickClearWindow::DeletionEnded() {
  // Only when the logic's view asks for it does the window close, with the Accepted result;
  // otherwise it stays open.
  if (logic_->View().closeRequested) done(QDialog::Accepted);
}

}  // namespace ostrel::gui
