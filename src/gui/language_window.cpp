/*
 * Shows a LanguageChooser's languages as rows of name, file stem and translator, with a flag where
 * an image exists, and leaves only through OK. On the first showing, showEvent preselects the
 * chooser's row. OK, Enter, or a double-click on a selected row accepts, and CloseQuery then hands
 * SelectedRow to the accept callback, which may keep the window open. Escape is swallowed because
 * the chooser has no cancel.
 */
#include "gui/language_window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/resources.h"
#include "gui/text_binding.h"
#include "lang/design_texts.h"

namespace ostrel::gui {
namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

LanguageWindow::LanguageWindow(const lang::LanguageChooser& chooser,
                               std::function<bool(int)> accept, SkinManager* skins, QWidget* parent)
    : OstrelDialog(skins, parent), chooser_(chooser), accept_(std::move(accept)) {
  setObjectName(QString::fromUtf8(lang::kFormLanguage.data(), lang::kFormLanguage.size()));
  // No title-bar buttons: the window is left through OK.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // As large as the list and the button need: the designed 378 x 199 pixels, more for a
  // longer caption.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 9, 6);
  column->setSpacing(7);
  // The fixed-size constraint makes the window exactly as large as the list and the OK button with
  // these margins, so a longer OK caption widens it.
  column->setSizeConstraint(QLayout::SetFixedSize);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("sListView_Lang"));
  list_->setFixedSize(361, 153);
  column->addWidget(list_);
  list_->setColumnCount(3);
  list_->setHeaderHidden(true);
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setFont(DesignFont(8, true));
  list_->setIconSize(QSize(16, 11));
  list_->setColumnWidth(0, 115);
  list_->setColumnWidth(1, 114);
  list_->setColumnWidth(2, 128);
  for (const lang::LanguageRow& row : chooser_.Rows()) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, Text(row.displayName));
    item->setText(1, Text(row.stem));
    item->setText(2, Text(row.translator));
    // A row whose flag index has no image is shown without an icon.
    if (lang::HasFlagImage(row.flagIndex)) item->setIcon(0, QIcon(FlagImage(row.flagIndex)));
  }
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // Only a selected row accepts, so a double-click that leaves no row selected does nothing.
    if (item && item->isSelected()) QDialog::accept();
  });

  ok_ = new QPushButton(this);
  ok_->setObjectName(QStringLiteral("sButton_Ok"));
  ok_->setDefault(true);
  ok_->setMinimumSize(75, 25);
  column->addWidget(ok_, 0, Qt::AlignHCenter);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  ApplyDesignTexts(this, lang::kFormLanguage);
}

int LanguageWindow::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
  // Items were added in the order of chooser_.Rows, so the top-level index is the chooser's row;
  // the result is -1 when nothing is selected.
  return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.first());
}

bool LanguageWindow::CloseQuery(int result) {
  if (result != QDialog::Accepted) return true;  // closed without OK: nothing is stored
  // Without an accept callback, OK closes at once. Otherwise a false from the callback keeps the
  // window open.
  return !accept_ || accept_(SelectedRow());
}

void LanguageWindow::showEvent(QShowEvent* event) {
  OstrelDialog::showEvent(event);
  // The preselection runs on the first showing only, so showing the window again keeps the user's
  // selection.
  if (shownOnce_) return;
  shownOnce_ = true;
  const int row = chooser_.Preselected();
  // A negative preselected row selects nothing, and so does a row past the last item, because
  // topLevelItem gives nullptr for it.
  if (QTreeWidgetItem* item = row >= 0 ? list_->topLevelItem(row) : nullptr) {
    list_->setCurrentItem(item);
    item->setSelected(true);
    list_->scrollToItem(item);
  }
  list_->setFocus();
}

void LanguageWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();  // the chooser has no cancel
    return;
  }
  OstrelDialog::keyPressEvent(event);
}

}  // namespace ostrel::gui
