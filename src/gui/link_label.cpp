#include "gui/link_label.h"

#include <QKeyEvent>

namespace ostrel::gui {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::RichText);
  setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  setOpenExternalLinks(false);
  connect(this, &QLabel::linkActivated, this, &LinkLabel::Open);
}

void LinkLabel::Open() {
  if (opener_ && !address_.isEmpty()) opener_(address_);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A clicked link keeps the focus; Enter must still reach the window's default button
      // instead of opening the link again.
      event->ignore();
      return;
    case Qt::Key_Space:
      if (event->modifiers() == Qt::NoModifier) {
        Open();
        return;
      }
      break;
    default:
      break;
  }
  QLabel::keyPressEvent(event);
}

void LinkLabel::SetCaption(const QString& caption) {
  caption_ = caption;
  Refresh();
}

void LinkLabel::SetAddress(const QString& address) {
  address_ = address;
  Refresh();
}

void LinkLabel::Refresh() {
  const QString caption = caption_.toHtmlEscaped();
  if (address_.isEmpty()) {
    setText(caption);
    setCursor(Qt::ArrowCursor);
    setToolTip(QString());
  } else {
    // The address itself is never put into the markup: the click hands it over as it is.
    setText(QStringLiteral("<a href=\"#\">%1</a>").arg(caption));
    setCursor(Qt::PointingHandCursor);
    setToolTip(address_);
  }
}

}  // namespace ostrel::gui
