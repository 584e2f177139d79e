/*
 * Lays out and paints a tool button's caption as wrapped text. The size hint is as wide as the
 * widest single word plus side margins, so the caption may break at any space but never inside a
 * word. heightForWidth measures the caption wrapped to a given width. paintEvent lets the style
 * draw the frame without text, then draws the caption with the same flags and margins, so the
 * measured and painted wrapping agree.
 */
#include "gui/flat_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace ostrel::gui {

FlatButton::FlatButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
}

namespace {

// The caption's margins inside the button.
constexpr int kSideMargin = 4;
constexpr int kEndMargin = 1;
// Shared by heightForWidth and paintEvent, so the height asked for matches the text as drawn.
constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

}  // namespace

QSize FlatButton::sizeHint() const {
  int widest = 0;
  for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    // Mnemonic marks are not drawn.
    const QString drawn = word.split(QLatin1Char('&')).join(QString());
    widest = qMax(widest, fontMetrics().horizontalAdvance(drawn));
  }
  const int width = widest + 2 * kSideMargin;
  return QSize(width, heightForWidth(width));
}

int FlatButton::heightForWidth(int width) const {
  // The very tall room leaves only the width as a limit, so the bounding box gives the full
  // wrapped height.
  const QRect room(0, 0, width - 2 * kSideMargin, 10000);
  return fontMetrics().boundingRect(room, kFlags, text()).height() + 2 * kEndMargin;
}

void FlatButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  // Clearing the text stops the style from drawing the caption a second time, unwrapped.
  option.text.clear();
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Normal : QPalette::Disabled;
  painter.setPen(palette().color(group, QPalette::ButtonText));
  painter.drawText(rect().adjusted(kSideMargin, kEndMargin, -kSideMargin, -kEndMargin), kFlags,
                   text());
}

}  // namespace ostrel::gui
