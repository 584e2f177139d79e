#include "gui/link_label.h"

namespace ostrel::gui {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::RichText);
  setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  setOpenExternalLinks(false);
  connect(this, &QLabel::linkActivated, this, [this] {
    if (opener_ && !address_.isEmpty()) opener_(address_);
  });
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
