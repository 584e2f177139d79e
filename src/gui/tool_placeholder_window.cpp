#include "gui/tool_placeholder_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/text_binding.h"

namespace ostrel::gui {

ToolPlaceholderWindow::ToolPlaceholderWindow(settings::ToolWindow tool, ToolWindowContext& context,
                                             QWidget* parent)
    : OstrelDialog(context.skins, parent), tool_(tool), context_(context) {
  // The same form name is both the object name and the key passed to ApplyDesignTexts at the end,
  // so the two always agree.
  const std::string_view form = ToolFormName(tool);
  setObjectName(QString::fromUtf8(form.data(), static_cast<qsizetype>(form.size())));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(792, 567);

  auto* layout = new QVBoxLayout(this);
  auto* header = new QLabel(this);
  header->setObjectName(QStringLiteral("sLabelFX_Info"));
  header->setFont(DesignFont(14, true));
  layout->addWidget(header);
  auto* note = new QLabel(this);
  note->setObjectName(QStringLiteral("sLabel_Placeholder"));
  note->setAlignment(Qt::AlignCenter);
  note->setText(QStringLiteral("This tool is not part of this build yet."));
  layout->addWidget(note, 1);
  auto* quit = new QPushButton(this);
  quit->setObjectName(QStringLiteral("sBitBtn_Quit"));
  quit->setText(QStringLiteral("Exit"));
  // Exit ends the dialog as rejected, the same result that closing the window gives.
  connect(quit, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(quit, 0, Qt::AlignRight);

  // This is called last, after the header, note and button all exist.
  ApplyDesignTexts(this, form);
}

void ToolPlaceholderWindow::showEvent(QShowEvent* event) {
  OstrelDialog::showEvent(event);
  // Only the first show applies the language texts; a window that is hidden and shown again keeps
  // the texts it already has.
  if (shownOnce_) return;
  shownOnce_ = true;
  // applyLanguage may be empty, and then the design texts stay as they are.
  if (context_.applyLanguage) ApplyTexts(this, context_.applyLanguage(ToolLanguageKey(tool_)));
}

}  // namespace ostrel::gui
