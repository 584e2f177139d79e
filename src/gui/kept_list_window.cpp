/*
 * Builds a read-only two-column table of the entries a report kept, with each entry's path and
 * reason under headers in the current language, and puts a Close button below it. The rows are
 * copied once from PassReport::KeptRows while the window is built, so a later pass does not change
 * a list that is already open.
 */
#include "gui/kept_list_window.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "gui/qt_text.h"

namespace ostrel::gui {

KeptListWindow::KeptListWindow(const tools::PassReport& report, const lang::SharedTexts& texts,
                               SkinManager* skins, QWidget* parent)
    : OstrelDialog(skins, parent) {
  using lang::SharedText;
  setObjectName(QStringLiteral("Form_Kept"));
  setWindowTitle(ToQString(texts[SharedText::kKeptTitle]));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(640, 320);

  // With no kept rows the table is empty and only its headers show.
  const std::vector<tools::KeptRow> rows = report.KeptRows();
  auto* list = new QTableWidget(static_cast<int>(rows.size()), 2, this);
  list->setObjectName(QStringLiteral("sListView_Kept"));
  list->setHorizontalHeaderLabels(
      {ToQString(texts[SharedText::kKeptEntry]), ToQString(texts[SharedText::kKeptReason])});
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setShowGrid(false);
  list->setWordWrap(false);
  list->verticalHeader()->hide();
  list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The path column takes whatever width the reason column leaves, and the reason column is as
  // wide as its longest text.
  list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    auto* path = new QTableWidgetItem(ToQString(rows[i].path));
    path->setToolTip(path->text());  // a long path is cut at the column's edge
    list->setItem(row, 0, path);
    list->setItem(row, 1, new QTableWidgetItem(ToQString(rows[i].reason)));
  }

  auto* close = new QPushButton(ToQString(texts[SharedText::kExit]), this);
  close->setObjectName(QStringLiteral("sButton_Close"));
  // Close is the default button, so Enter closes the window through QDialog::accept, which runs
  // OstrelDialog's done and its fade.
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* column = new QVBoxLayout(this);
  column->addWidget(list, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close);
  column->addLayout(buttons);
}

}  // namespace ostrel::gui
