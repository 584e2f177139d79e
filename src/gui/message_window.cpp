/*
 * Builds the fixed 162 x 82 message window by hand: a centred, wrapping label above a default OK
 * button, both at designed pixel positions. Its texts come from the design texts of kFormMessage
 * once both children exist.
 */
#include "gui/message_window.h"

#include <QLabel>
#include <QPushButton>

#include "gui/text_binding.h"
#include "lang/design_texts.h"

namespace ostrel::gui {

MessageWindow::MessageWindow(SkinManager* skins, QWidget* parent) : OstrelDialog(skins, parent) {
  setObjectName(QString::fromUtf8(lang::kFormMessage.data(), lang::kFormMessage.size()));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(162, 82);

  auto* text = new QLabel(this);
  text->setObjectName(QStringLiteral("sLabel_Text"));
  text->setFont(DesignFont(8, true));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  QPalette palette = text->palette();
  // The label gets its own dark text colour in place of the palette's window text.
  palette.setColor(QPalette::WindowText, QColor(66, 69, 82));
  text->setPalette(palette);
  Place(text, 8, 6, 145, 41);

  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("sButton_OK"));
  ok->setDefault(true);
  // With no layout, Place's geometry alone decides where each child sits.
  Place(ok, 43, 52, 75, 25);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  ApplyDesignTexts(this, lang::kFormMessage);
}

}  // namespace ostrel::gui
